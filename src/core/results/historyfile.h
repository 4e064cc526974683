#pragma once

#include <QString>
#include <QStringList>

struct MendedHistory;

#include <utility>

// An append-only CSV file of records: one header line, then one line per record, UTF-8.
// Every record is written in one piece and pushed to the disk before append() returns, so a
// crash or power cut loses at most the record being written. Before the first append of a
// program run the file's end is put right: a last record without its line end gets one, and
// text that reads as no record (a record cut off that way, a quote never closed) is taken out
// so that it cannot swallow the records after it; the file as it stood is kept beside it
// then, and notice() says so.
//
// A file whose header differs from the program's (written by an earlier release, with
// fewer columns) keeps its columns: the missing ones are added at the end of its header,
// its records are widened with empty fields to match (the file is replaced in one piece,
// once, before the first append), and each record is written in the file's column order.
class HistoryFile
{
public:
    HistoryFile(const QString &path, const QStringList &header);

    QString path() const { return filePath; }

    // Appends one record (the header first when the file is new or empty). On failure
    // returns false and says why in *error (when error is not null).
    bool append(const QStringList &fields, QString *error = nullptr);

    // What the last append() put right in the file, for the user to read; empty when
    // nothing. Taking it clears it.
    QString takeNotice() { return std::exchange(notice, QString()); }

private:
    bool keepCopy(const QByteArray &content, const MendedHistory &mended, QString *error);

    QString filePath;
    QStringList headerFields;
    QStringList fileHeader; // the columns of the file as it stands, once checked
    bool tailChecked = false;
    QString notice;
};
