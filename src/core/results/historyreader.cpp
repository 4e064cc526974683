#include "results/historyreader.h"

#include "results/csvfields.h"
#include "results/historyscan.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

const QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

// The start of an indexed column in a record that ends before it.
const quint32 NoField = std::numeric_limits<quint32>::max();

// UTF-8 text as it is: every byte order mark stays a character, where QString::fromUtf8()
// would drop one that begins the text.
QString fromUtf8(QByteArrayView text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    return decoder.decode(text);
}

// The text of a field's bytes: the quotes of a quoted field go, each doubled quote inside
// stands for one. Text after a closing quote (not written by the program, but a hand-edited
// file may have it) is kept as it stands. The mark that keeps a text from being taken for a
// spreadsheet formula is taken off.
QString decodedField(QByteArrayView raw)
{
    if (raw.isEmpty() || raw.front() != '"')
        return csv::unmarked(fromUtf8(raw));
    QByteArray text;
    text.reserve(raw.size());
    qsizetype i = 1;
    for (; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c != '"') {
            text += c;
        } else if (i + 1 < raw.size() && raw.at(i + 1) == '"') {
            text += c;
            ++i;
        } else {
            ++i;
            break;
        }
    }
    text += raw.sliced(i);
    return csv::unmarked(fromUtf8(text));
}

} // namespace

using namespace historyscan;

HistoryTable HistoryTable::fromBytes(const QByteArray &bytes)
{
    return parse(bytes, nullptr);
}

HistoryTable HistoryTable::fromBytes(const QByteArray &bytes, const QStringList &indexedColumns)
{
    return parse(bytes, &indexedColumns);
}

bool HistoryTable::readIndexedRecord(qsizetype &pos, qsizetype end)
{
    const char *data = bytes.constData();
    const std::size_t rowBegin = rows.size();
    const qsizetype start = pos;
    rows.resize(rowBegin + rowWidth, NoField);
    if (!scanIndexedRecord(data, end, pos, columnSlots, &rows[rowBegin])) {
        rows.resize(rowBegin);
        pos = start;
        return false;
    }
    complete = pos;
    const quint32 *row = &rows[rowBegin];
    const quint32 length = row[1] - 1 - row[0];
    // A line of one empty field, quoted or not, holds nothing: it is passed over. So is a
    // line that repeats the header, where files were joined end to end.
    if (length == 0 || (length == 2 && data[row[0]] == '"') || repeatsHeader(size() - 1))
        rows.resize(rowBegin);
    return true;
}

bool HistoryTable::readWholeRecord(qsizetype &pos, qsizetype end, const QStringList *indexedColumns)
{
    const std::size_t recordBegin = fieldStarts.size();
    const qsizetype start = pos;
    if (!scanRecord(bytes.constData(), end, pos, fieldStarts)) {
        fieldStarts.resize(recordBegin);
        pos = start;
        return false;
    }
    complete = pos;
    if (isBlankLine(bytes.constData(), fieldStarts, recordBegin)) {
        fieldStarts.resize(recordBegin);
        return true;
    }
    recordStarts.push_back(quint32(fieldStarts.size()));
    // Files joined end to end repeat the header: such a line is no record.
    if (recordStarts.size() > 2 && repeatsHeader(size() - 1)) {
        recordStarts.pop_back();
        fieldStarts.resize(recordBegin);
    }
    // The first record is the header; the indexed columns are known once it is read.
    if (recordStarts.size() == 2 && columns.isEmpty()) {
        const int count = fieldCount(-1);
        for (int i = 0; i < count; ++i)
            columns << field(-1, i);
        if (indexedColumns)
            indexColumns(*indexedColumns);
    }
    return true;
}

void HistoryTable::readRecords(qsizetype &pos, qsizetype end, const QStringList *indexedColumns)
{
    while (pos < end) {
        // A byte order mark of an editor begins the file; one at the start of a later line is
        // where files were joined end to end.
        if (QByteArrayView(bytes.constData() + pos, end - pos).startsWith(ByteOrderMark)) {
            if (pos == 0)
                complete = ByteOrderMark.size();
            pos += ByteOrderMark.size();
            continue;
        }
        const bool read =
            sparse ? readIndexedRecord(pos, end) : readWholeRecord(pos, end, indexedColumns);
        if (!read)
            return;
    }
}

HistoryTable HistoryTable::parse(const QByteArray &bytes, const QStringList *indexedColumns)
{
    HistoryTable table;
    if (quint64(bytes.size()) >= quint64(std::numeric_limits<quint32>::max()))
        return table;
    table.bytes = bytes;
    if (!indexedColumns) {
        table.fieldStarts.reserve(std::size_t(bytes.size() / 12));
        table.recordStarts.reserve(std::size_t(bytes.size() / 400));
    }
    qsizetype pos = 0;
    table.readRecords(pos, bytes.size(), indexedColumns);
    return table;
}

namespace {

// A piece about the size of a core's share of the cache.
qint64 pieceBytes = 1 << 20;

} // namespace

void HistoryTable::setPieceBytes(qint64 bytes)
{
    pieceBytes = std::max<qint64>(1, bytes);
}

HistoryTable HistoryTable::readPieces(QFile &file, const QStringList *indexedColumns)
{
    // The bytes stay where they are read, so the table's offsets hold as the buffer grows.
    const qint64 Piece = pieceBytes;
    constexpr qint64 Largest = qint64(std::numeric_limits<quint32>::max()) - 1;
    HistoryTable table;
    table.bytes = QByteArray(qsizetype(std::min(file.size(), Largest)), Qt::Uninitialized);
    qsizetype filled = 0;
    qsizetype pos = 0;
    for (;;) {
        if (filled == table.bytes.size()) {
            if (filled >= Largest)
                return HistoryTable(); // grew past what the table can hold
            table.bytes.resize(qsizetype(std::min<qint64>(Largest, 2 * qint64(filled) + Piece)));
        }
        const qint64 got = file.read(table.bytes.data() + filled,
                                     std::min<qint64>(Piece, table.bytes.size() - filled));
        if (got <= 0)
            break;
        filled += qsizetype(got);
        table.readRecords(pos, filled, indexedColumns);
    }
    table.bytes.resize(filled);
    return table;
}

void HistoryTable::indexColumns(const QStringList &names)
{
    sparse = true;
    for (const QString &name : names) {
        const int at = column(name);
        if (at < 0)
            continue;
        if (std::size_t(at) >= columnSlots.size())
            columnSlots.resize(std::size_t(at) + 1, -1);
        if (columnSlots[std::size_t(at)] < 0) {
            columnSlots[std::size_t(at)] = int(rowWidth);
            rowWidth += 2; // the field's start and end
        }
    }
    // A record the program writes takes some 500 bytes or more.
    rows.reserve(std::size_t(bytes.size() / 500) * rowWidth);
}

HistoryTable HistoryTable::readFile(const QString &path, QString *error)
{
    return readFile(path, {}, error);
}

HistoryTable HistoryTable::readFile(const QString &path, const QStringList &indexedColumns,
                                    QString *error)
{
    QFile file(path);
    if (!file.exists())
        return HistoryTable();
    const bool tooLarge = file.size() >= qint64(std::numeric_limits<quint32>::max());
    if (tooLarge || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(
                QDir::toNativeSeparators(path),
                tooLarge ? QStringLiteral("the file is too large to read") : file.errorString());
        }
        return HistoryTable();
    }
    return readPieces(file, indexedColumns.isEmpty() ? nullptr : &indexedColumns);
}

bool HistoryTable::repeatsHeader(qsizetype record) const
{
    // Nearly every record differs from the header in its first field: told apart by its
    // bytes where the header's are plain ASCII (not quoted, not marked), which no other bytes
    // decode to.
    const QByteArrayView first = rawField(record, 0);
    const QByteArrayView headerFirst = rawField(-1, 0);
    const bool plainHeader =
        !headerFirst.startsWith('"') && !headerFirst.startsWith('\'') &&
        std::all_of(headerFirst.begin(), headerFirst.end(), [](char c) { return uchar(c) < 0x80; });
    if (plainHeader && first != headerFirst && !first.startsWith('"') && !first.startsWith('\''))
        return false;
    const int count = fieldCount(-1);
    if (fieldCount(record) != count)
        return false;
    for (int i = 0; i < count; ++i) {
        const QByteArrayView raw = rawField(record, i);
        const QByteArrayView headerRaw = rawField(-1, i);
        if (raw != headerRaw && field(record, i) != field(-1, i))
            return false;
    }
    return true;
}

int HistoryTable::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i) == name)
            return i;
    }
    return -1;
}

qsizetype HistoryTable::size() const
{
    if (sparse)
        return qsizetype(rows.size() / rowWidth);
    return recordStarts.size() > 2 ? qsizetype(recordStarts.size()) - 2 : 0;
}

const quint32 *HistoryTable::row(qsizetype record) const
{
    return &rows[std::size_t(record) * rowWidth];
}

// Records are counted from the header's: record -1 is the header, 0 the first below it.
int HistoryTable::fieldCount(qsizetype record) const
{
    if (isIndexedRow(record)) {
        if (record >= size())
            return 0;
        const quint32 *at = row(record);
        int count = 1;
        for (qsizetype pos = at[0];
             scanField(bytes.constData(), at[1], pos) && bytes.at(pos) == ','; ++pos)
            ++count;
        return count;
    }
    const std::size_t r = std::size_t(record + 1);
    if (record < -1 || r + 1 >= recordStarts.size())
        return 0;
    return int(recordStarts[r + 1] - recordStarts[r] - 1);
}

QByteArrayView HistoryTable::rawIndexedField(qsizetype record, int column) const
{
    if (column < 0 || std::size_t(record) * rowWidth >= rows.size())
        return QByteArrayView();
    const char *data = bytes.constData();
    const quint32 *at = row(record);
    if (std::size_t(column) < columnSlots.size() && columnSlots[std::size_t(column)] >= 0) {
        const quint32 *field = at + columnSlots[std::size_t(column)];
        if (field[0] == NoField)
            return QByteArrayView();
        return QByteArrayView(data + field[0], field[1] - field[0]);
    }
    // Not indexed: the fields before it are read again.
    qsizetype pos = at[0];
    for (int i = 0; i < column; ++i) {
        scanField(data, bytes.size(), pos);
        if (data[pos] == '\n')
            return QByteArrayView();
        ++pos;
    }
    const qsizetype start = pos;
    scanField(data, bytes.size(), pos);
    const qsizetype end = std::min(pos, qsizetype(at[1]) - 1);
    return QByteArrayView(data + start, end - start);
}

QByteArrayView HistoryTable::rawField(qsizetype record, int column) const
{
    if (isIndexedRow(record))
        return rawIndexedField(record, column);
    if (column < 0 || column >= fieldCount(record))
        return QByteArrayView();
    const std::size_t at = std::size_t(recordStarts[std::size_t(record + 1)] + column);
    const qsizetype start = fieldStarts[at];
    return QByteArrayView(bytes.constData() + start, fieldStarts[at + 1] - 1 - start);
}

QString HistoryTable::field(qsizetype record, int column) const
{
    return decodedField(rawField(record, column));
}

QByteArrayView HistoryTable::rawRecord(qsizetype record) const
{
    if (isIndexedRow(record)) {
        if (record >= size())
            return QByteArrayView();
        const quint32 *at = row(record);
        return QByteArrayView(bytes.constData() + at[0], at[1] - 1 - at[0]);
    }
    const int count = fieldCount(record);
    if (count == 0)
        return QByteArrayView();
    const std::size_t first = std::size_t(recordStarts[std::size_t(record + 1)]);
    const qsizetype start = fieldStarts[first];
    return QByteArrayView(bytes.constData() + start,
                          fieldStarts[first + std::size_t(count)] - 1 - start);
}

int HistoryTable::lineOf(qsizetype record) const
{
    if (isIndexedRow(record)) {
        if (record >= size())
            return 0;
        return int(QByteArrayView(bytes.constData(), row(record)[0]).count('\n')) + 1;
    }
    const std::size_t r = std::size_t(record + 1);
    if (record < -1 || r + 1 >= recordStarts.size())
        return 0;
    const qsizetype start = fieldStarts[recordStarts[r]];
    return int(QByteArrayView(bytes.constData(), start).count('\n')) + 1;
}

JobStatus recordStatus(const HistoryTable &table, qsizetype record, int column)
{
    // The texts are plain ASCII and written unquoted: they are matched in place, and only a
    // quoted field is decoded.
    const QByteArrayView raw = table.rawField(record, column);
    if (raw.startsWith('"'))
        return statusOfText(table.field(record, column));
    for (int code = StatusQueued; code <= StatusFailed; ++code) {
        if (raw == QByteArrayView(StatusTexts[code].data(), StatusTexts[code].size()))
            return JobStatus(code);
    }
    return StatusNone;
}
