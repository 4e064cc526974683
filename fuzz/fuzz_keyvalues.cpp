// The KeyValues reader over any bytes: it never crashes, an error leaves no pairs and names
// the file and a line, and what it reads, written out again as quoted KeyValues, reads back
// to the same pairs.
#include "install/keyvalues.h"

#include "kvtree.h"

#include <cstdlib>

namespace {

QByteArray quoted(const QString &text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c == '\n' ? QByteArray("\\n") : c == '\t' ? QByteArray("\\t") : QByteArray(1, c);
    }
    return out + '"';
}

QByteArray written(const KvNode &block)
{
    QByteArray out;
    for (const KvNode &node : block.children) {
        out += quoted(node.key);
        if (node.isBlock)
            out += "\n{\n" + written(node) + "}\n";
        else
            out += " " + quoted(node.value) + "\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const KvDocument document = readKeyValues(bytes, QStringLiteral("f.vdf"));
    if (!document.error.isEmpty()) {
        if (!document.root.children.isEmpty() ||
            !document.error.startsWith(QStringLiteral("f.vdf:")))
            std::abort();
        return 0;
    }
    const KvDocument again = readKeyValues(written(document.root), QStringLiteral("g.vdf"));
    if (!again.error.isEmpty() || !sameTree(again.root, document.root))
        std::abort();
    return 0;
}
