// The history reader over any bytes: what it reads, written out again by the program's CSV
// writer and read once more, gives the same header and the same fields; read for a few
// columns only, it gives the same records, field by field and byte for byte.
#include "results/csvfields.h"
#include "results/historyreader.h"

#include <cstdlib>

namespace {

QList<QStringList> recordsOf(const HistoryTable &table)
{
    QList<QStringList> records;
    for (qsizetype r = 0; r < table.size(); ++r) {
        QStringList fields;
        for (int c = 0; c < table.fieldCount(r); ++c)
            fields << table.field(r, c);
        records << fields;
    }
    return records;
}

// A table read for some of the header's columns (every other one, from the first or the
// second) holds what the whole table holds.
bool sameAsIndexed(const QByteArray &bytes, const HistoryTable &whole, int from)
{
    QStringList indexed;
    for (qsizetype i = from; i < whole.header().size(); i += 2)
        indexed << whole.header().at(i);
    const HistoryTable table = HistoryTable::fromBytes(bytes, indexed);
    if (table.header() != whole.header() || table.size() != whole.size() ||
        table.completeLength() != whole.completeLength())
        return false;
    for (qsizetype r = 0; r < whole.size(); ++r) {
        if (table.fieldCount(r) != whole.fieldCount(r) || table.rawRecord(r) != whole.rawRecord(r))
            return false;
        for (int c = 0; c <= whole.fieldCount(r); ++c) {
            if (table.rawField(r, c) != whole.rawField(r, c))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const HistoryTable table = HistoryTable::fromBytes(bytes);
    if (table.completeLength() > bytes.size() || table.fieldCount(-2) != 0 ||
        !table.rawField(table.size(), 0).isEmpty())
        std::abort();
    if (!sameAsIndexed(bytes, table, 0) || !sameAsIndexed(bytes, table, 1))
        std::abort();

    const QList<QStringList> records = recordsOf(table);
    QString text = table.header().isEmpty() ? QString() : csv::record(table.header());
    for (const QStringList &fields : records)
        text += csv::record(fields);

    // With a byte order mark, which the reader passes over, so that a header field that
    // starts with one is not taken for it.
    const QByteArray written = "\xEF\xBB\xBF" + text.toUtf8();
    const HistoryTable again = HistoryTable::fromBytes(written);
    if (again.header() != table.header() || recordsOf(again) != records ||
        again.completeLength() != written.size())
        std::abort();
    return 0;
}
