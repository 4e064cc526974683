#include "install/binarykeyvalues.h"

#include <QtEndian>

#include <cstring>

namespace {

enum Type : char
{
    Block = 0x00,
    Text = 0x01,
    Int32 = 0x02,
    Float32 = 0x03,
    UInt64 = 0x07,
    End = 0x08,
    AlternateEnd = 0x0b,
};

class Reader
{
public:
    explicit Reader(const QByteArray &input) : bytes(input) {}

    // The pairs of a block up to its end byte (the top level may end with the bytes instead);
    // false with error set when they cannot be read.
    bool readBlock(KvNode &block, int depth, bool topLevel)
    {
        if (depth > MaxKvDepth)
            return fail(QStringLiteral("blocks nested deeper than %1").arg(MaxKvDepth));
        while (at < bytes.size()) {
            const char type = bytes.at(at++);
            if (type == End || type == AlternateEnd)
                return true;
            if (++pairs > MaxKvPairs) {
                --at;
                return fail(tooManyPairsText());
            }
            KvNode node;
            if (!readText(node.key) || !readValue(type, node, depth))
                return false;
            block.children << node;
        }
        return topLevel || fail(QStringLiteral("a block that is never closed"));
    }

    QString error;
    qsizetype errorAt = 0;

private:
    bool fail(const QString &what)
    {
        error = what;
        errorAt = at;
        return false;
    }

    bool readText(QString &text)
    {
        const qsizetype end = bytes.indexOf('\0', at);
        if (end < 0)
            return fail(QStringLiteral("text without its closing NUL"));
        text = QString::fromUtf8(bytes.constData() + at, end - at);
        at = end + 1;
        return true;
    }

    bool readValue(char type, KvNode &node, int depth)
    {
        switch (type) {
        case Block:
            node.isBlock = true;
            return readBlock(node, depth + 1, false);
        case Text:
            return readText(node.value);
        case Int32:
        case Float32:
            if (bytes.size() - at < 4)
                return fail(QStringLiteral("a number cut off"));
            if (type == Int32) {
                node.value = QString::number(qFromLittleEndian<qint32>(bytes.constData() + at));
            } else {
                const quint32 raw = qFromLittleEndian<quint32>(bytes.constData() + at);
                float value = 0;
                std::memcpy(&value, &raw, sizeof value);
                node.value = QString::number(double(value));
            }
            at += 4;
            return true;
        case UInt64:
            if (bytes.size() - at < 8)
                return fail(QStringLiteral("a number cut off"));
            node.value = QString::number(qFromLittleEndian<quint64>(bytes.constData() + at));
            at += 8;
            return true;
        default:
            --at;
            return fail(QStringLiteral("unknown type 0x%1").arg(int(quint8(type)), 2, 16,
                                                                 QLatin1Char('0')));
        }
    }

    const QByteArray &bytes;
    qsizetype at = 0;
    qsizetype pairs = 0;
};

} // namespace

KvDocument readBinaryKeyValues(const QByteArray &bytes, const QString &path)
{
    KvDocument document;
    document.root.isBlock = true;
    Reader reader(bytes);
    if (!reader.readBlock(document.root, 0, true)) {
        document.root = KvNode();
        document.root.isBlock = true;
        document.error = QStringLiteral("%1: byte %2: %3").arg(path).arg(reader.errorAt).arg(reader.error);
    }
    return document;
}

KvDocument readBinaryKeyValuesFile(const QString &path)
{
    return readKeyValuesFileWith(path, readBinaryKeyValues);
}
