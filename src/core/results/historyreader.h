#pragma once

#include "queue/benchmarkjob.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// A results history file as read back: its header and its records, each field found by the
// name of its column. Columns are matched by name, not by place, so a file written before a
// column was added reads the same as a newer one; a column a file does not have reads as
// empty. The text is RFC 4180 CSV in UTF-8 (CR LF or LF line ends). A record cut off by a
// crash (text after the last line end) is not read. Files joined end to end read as one: a
// byte order mark at the start of any line is passed over, and so are blank lines and lines
// that repeat the header.
//
// The table keeps the file's bytes and the place of every field in them, and decodes a
// field only when it is asked for, so that reading a long history stays cheap. A table read
// for a few columns (the baselines' index) keeps the places of those columns' fields alone
// and finds any other field by reading its record again: the same fields, cheaper to read.
class QFile;

class HistoryTable
{
public:
    HistoryTable() = default;

    // The table of a file's bytes; an empty table for empty bytes (or 4 GiB and more).
    static HistoryTable fromBytes(const QByteArray &bytes);

    // The same table, which records the places of the named columns' fields only.
    static HistoryTable fromBytes(const QByteArray &bytes, const QStringList &indexedColumns);

    // The table of a file. A file that does not exist reads as an empty table without an
    // error; a file that cannot be read gives an empty table and says why in *error.
    static HistoryTable readFile(const QString &path, QString *error = nullptr);
    static HistoryTable readFile(const QString &path, const QStringList &indexedColumns,
                                 QString *error = nullptr);

    const QStringList &header() const { return columns; }

    // The place of a column in the header, or -1 when the file has no such column.
    int column(const QString &name) const;

    // The number of records below the header.
    qsizetype size() const;

    // The field of a record in a column (as column() gave it): empty for a column of -1 or
    // a record that ends before it.
    QString field(qsizetype record, int column) const;

    // The field's bytes as they stand in the file, still in their quotes if quoted: cheap,
    // for comparing fields without decoding them.
    QByteArrayView rawField(qsizetype record, int column) const;

    // The number of fields of a record.
    int fieldCount(qsizetype record) const;

    // The byte length of the complete lines, header included: what the file holds up to
    // and including the line end of its last whole record.
    qsizetype completeLength() const { return complete; }

    // How many bytes readFile() reads at a time (by default a megabyte); tests make it small
    // so that records and quoted fields fall across the pieces.
    static void setPieceBytes(qint64 bytes);

    // The line a record begins on, from 1 for the header: the line ends before it, counted.
    // It costs a pass over the bytes before the record; for naming a few records.
    int lineOf(qsizetype record) const;

    // The bytes of a record's line without its line end, as they stand in the file.
    QByteArrayView rawRecord(qsizetype record) const;

private:
    static HistoryTable parse(const QByteArray &bytes, const QStringList *indexedColumns);
    // Reads the file a piece at a time, each piece's records while its bytes are still in the
    // processor's cache.
    static HistoryTable readPieces(QFile &file, const QStringList *indexedColumns);
    // The records from pos that end before end; pos is left at the first that does not.
    void readRecords(qsizetype &pos, qsizetype end, const QStringList *indexedColumns);
    // One record from pos, kept with its indexed fields' places or the start of every field;
    // false where the bytes end (at end) in the middle of one (pos is then left where it was).
    bool readIndexedRecord(qsizetype &pos, qsizetype end);
    bool readWholeRecord(qsizetype &pos, qsizetype end, const QStringList *indexedColumns);
    // Whether a record holds the header's fields (as text, however quoted).
    bool repeatsHeader(qsizetype record) const;
    // Begins the records of a table read for a few columns, once its header is known.
    void indexColumns(const QStringList &names);
    // A record of such a table: its line's start, one past its last field's end, and the
    // start and end of each indexed column's field (NoField where the record ends before it).
    const quint32 *row(qsizetype record) const;
    bool isIndexedRow(qsizetype record) const { return sparse && record >= 0; }
    QByteArrayView rawIndexedField(qsizetype record, int column) const;

    QByteArray bytes;
    QStringList columns;
    // fieldStarts holds, per record, the offset of each field, then one more entry: one past
    // the end of its last field. recordStarts holds, per record, the index of its first
    // entry in fieldStarts, then one past the last.
    // Offsets in 32 bits keep the index small (a file of 4 GiB or more is not read).
    std::vector<quint32> fieldStarts;
    std::vector<quint32> recordStarts = {0};
    qsizetype complete = 0;

    // Of a table read for a few columns: fieldStarts and recordStarts then hold the header
    // alone, rows the records, rowWidth entries each; columnSlots the place in a row of each
    // column's start (-1: not indexed), up to the last indexed column.
    bool sparse = false;
    std::vector<int> columnSlots;
    std::size_t rowWidth = 2;
    std::vector<quint32> rows;
};

// The status of a record, read from its field in the status column: the code of the text the
// history writes (statusText()), quoted or not; StatusNone for any other text.
JobStatus recordStatus(const HistoryTable &table, qsizetype record, int column);
