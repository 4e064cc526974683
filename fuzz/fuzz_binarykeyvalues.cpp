// The binary KeyValues reader (shortcuts.vdf) over any bytes: it never crashes or reads past
// its input, an error leaves no pairs and names the file and a byte, and what it reads,
// written out again as binary KeyValues (every value as text), reads back to the same pairs.
#include "install/binarykeyvalues.h"

#include "kvtree.h"

#include <cstdlib>

namespace {

QByteArray written(const KvNode &block)
{
    QByteArray out;
    for (const KvNode &node : block.children) {
        out.append(node.isBlock ? '\0' : '\x01').append(node.key.toUtf8()).append('\0');
        if (node.isBlock)
            out.append(written(node)).append('\x08');
        else
            out.append(node.value.toUtf8()).append('\0');
    }
    return out;
}

// Text that holds a NUL cannot be written back as binary KeyValues text.
bool writable(const KvNode &block)
{
    for (const KvNode &node : block.children) {
        if (node.key.contains(QChar(0)) || node.value.contains(QChar(0)) ||
            (node.isBlock && !writable(node)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const KvDocument document = readBinaryKeyValues(bytes, QStringLiteral("s.vdf"));
    if (!document.error.isEmpty()) {
        if (!document.root.children.isEmpty() ||
            !document.error.startsWith(QStringLiteral("s.vdf: byte ")))
            std::abort();
        return 0;
    }
    if (!writable(document.root))
        return 0;
    const KvDocument again = readBinaryKeyValues(written(document.root), QStringLiteral("t.vdf"));
    if (!again.error.isEmpty() || !sameTree(again.root, document.root))
        std::abort();
    return 0;
}
