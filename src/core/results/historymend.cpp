#include "results/historymend.h"

#include "results/historyreader.h"

#include <optional>

namespace {

// At most this many lines are taken out one at a time; past them, all that is left is.
constexpr int MostLinesTakenOut = 1000;

// Whether the header line and then rest read as whole records, the last as wide as the
// header, with a line end added where rest lacks its last one; the bytes that read so, or
// none.
std::optional<QByteArray> wholeRecords(const QByteArray &header, const QByteArray &rest)
{
    QByteArray text = rest;
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += text.endsWith('\r') ? "\n" : "\r\n";
    const QByteArray joined = header + text;
    const HistoryTable table = HistoryTable::fromBytes(joined);
    if (table.completeLength() != joined.size())
        return std::nullopt;
    // A record cut off while it was written has fewer fields than the header; one that
    // lacks only its line end has them all.
    if (table.size() > 0 && table.fieldCount(table.size() - 1) != table.fieldCount(-1))
        return std::nullopt;
    return text;
}

int lineOf(const QByteArray &bytes, qsizetype offset)
{
    return int(bytes.left(offset).count('\n')) + 1;
}

} // namespace

MendedHistory mendedHistory(const QByteArray &bytes)
{
    MendedHistory mended;
    const HistoryTable table = HistoryTable::fromBytes(bytes);
    const qsizetype complete = table.completeLength();
    mended.bytes = bytes;
    if (complete == bytes.size())
        return mended;

    // The header line as the rest is checked against. Without a whole one there is nothing
    // to check against: a header cut off is no record, and all of it is taken out.
    const QByteArray headerLine =
        table.header().isEmpty() ? QByteArray() : bytes.left(bytes.indexOf('\n') + 1);
    QByteArray rest = bytes.mid(complete);
    mended.bytes = bytes.left(complete);
    mended.changed = true;
    for (int taken = 0; !rest.isEmpty(); ++taken) {
        const auto whole = headerLine.isEmpty() ? std::nullopt : wholeRecords(headerLine, rest);
        if (whole) {
            mended.bytes += *whole;
            break;
        }
        if (mended.firstUnreadLine == 0)
            mended.firstUnreadLine = lineOf(bytes, bytes.size() - rest.size());
        const qsizetype lineEnd = rest.indexOf('\n');
        const bool lastLine = lineEnd < 0 || taken + 1 >= MostLinesTakenOut;
        mended.unreadLines += lastLine ? int(rest.count('\n')) + (rest.endsWith('\n') ? 0 : 1) : 1;
        rest = lastLine ? QByteArray() : rest.mid(lineEnd + 1);
    }
    return mended;
}
