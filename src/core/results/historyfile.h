#pragma once

#include <QString>
#include <QStringList>

// An append-only CSV file of records: one header line, then one line per record, UTF-8.
// Every record is written in one piece and pushed to the disk before append() returns, so a
// crash or power cut loses at most the record being written. A record cut off that way is
// removed before the next one is appended, so it cannot swallow the records after it.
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

private:
    QString filePath;
    QStringList headerFields;
    QStringList fileHeader; // the columns of the file as it stands, once checked
    bool tailChecked = false;
};
