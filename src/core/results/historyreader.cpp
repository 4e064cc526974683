#include "results/historyreader.h"

#include "results/csvfields.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <limits>

namespace {

const QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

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

// Reads the record at pos: the offset of each field goes to starts, then one past the end
// of its last field (before a CR of its line end), and pos moves past its line end. False
// when the bytes end first: a record cut off while it was written.
bool scanRecord(const char *data, qsizetype size, qsizetype &pos, std::vector<quint32> &starts)
{
    for (;;) {
        starts.push_back(quint32(pos));
        if (pos < size && data[pos] == '"') {
            // Quoted: up to the quote that is not doubled.
            bool closed = false;
            ++pos;
            while (pos < size && !closed) {
                if (data[pos] == '"' && !(pos + 1 < size && data[pos + 1] == '"'))
                    closed = true;
                else if (data[pos] == '"')
                    ++pos; // the first of a doubled quote
                ++pos;
            }
            if (!closed)
                return false; // the file ends inside the quotes
        }
        while (pos < size && data[pos] != ',' && data[pos] != '\n')
            ++pos;
        if (pos >= size)
            return false;
        if (data[pos] == '\n')
            break;
        ++pos;
    }
    const qsizetype end = (pos > qsizetype(starts.back()) && data[pos - 1] == '\r') ? pos - 1 : pos;
    starts.push_back(quint32(end + 1));
    ++pos;
    return true;
}

// A line of one empty field, quoted or not, holds nothing: it is passed over.
bool isBlankLine(const char *data, const std::vector<quint32> &starts, std::size_t begin)
{
    if (starts.size() - begin != 2)
        return false;
    const qsizetype length = qsizetype(starts[begin + 1]) - 1 - qsizetype(starts[begin]);
    return length == 0 || (length == 2 && data[starts[begin]] == '"');
}

} // namespace

HistoryTable HistoryTable::fromBytes(const QByteArray &bytes)
{
    HistoryTable table;
    if (quint64(bytes.size()) >= quint64(std::numeric_limits<quint32>::max()))
        return table;
    table.bytes = bytes;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype pos = 0;

    std::vector<quint32> &starts = table.fieldStarts;
    std::vector<quint32> &records = table.recordStarts;
    starts.reserve(std::size_t(size / 12));
    records.reserve(std::size_t(size / 400));

    while (pos < size) {
        // A byte order mark of an editor begins the file; one at the start of a later line is
        // where files were joined end to end.
        if (QByteArrayView(data + pos, size - pos).startsWith(ByteOrderMark)) {
            if (pos == 0)
                table.complete = ByteOrderMark.size();
            pos += ByteOrderMark.size();
            continue;
        }
        const std::size_t recordBegin = starts.size();
        if (!scanRecord(data, size, pos, starts)) {
            starts.resize(recordBegin);
            break;
        }
        table.complete = pos;
        if (isBlankLine(data, starts, recordBegin)) {
            starts.resize(recordBegin);
            continue;
        }
        records.push_back(quint32(starts.size()));
        // Files joined end to end repeat the header: such a line is no record.
        if (records.size() > 2 && table.repeatsHeader(table.size() - 1)) {
            records.pop_back();
            starts.resize(recordBegin);
        }
    }

    // The first record is the header.
    if (records.size() > 1) {
        const int count = table.fieldCount(-1);
        for (int i = 0; i < count; ++i)
            table.columns << table.field(-1, i);
    }
    return table;
}

HistoryTable HistoryTable::readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return HistoryTable();
    const bool tooLarge = file.size() >= qint64(std::numeric_limits<quint32>::max());
    if (tooLarge || !file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(
                QDir::toNativeSeparators(path),
                tooLarge ? QStringLiteral("the file is too large to read") : file.errorString());
        }
        return HistoryTable();
    }
    return fromBytes(file.readAll());
}

bool HistoryTable::repeatsHeader(qsizetype record) const
{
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

// Records are counted from the header's: record -1 is the header, 0 the first below it.
int HistoryTable::fieldCount(qsizetype record) const
{
    const std::size_t r = std::size_t(record + 1);
    if (record < -1 || r + 1 >= recordStarts.size())
        return 0;
    return int(recordStarts[r + 1] - recordStarts[r] - 1);
}

QByteArrayView HistoryTable::rawField(qsizetype record, int column) const
{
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
    const std::size_t r = std::size_t(record + 1);
    if (record < -1 || r + 1 >= recordStarts.size())
        return 0;
    const qsizetype start = fieldStarts[recordStarts[r]];
    return int(QByteArrayView(bytes.constData(), start).count('\n')) + 1;
}
