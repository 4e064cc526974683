#pragma once

#include <QString>
#include <QStringList>

// An append-only CSV file of records: one header line, then one line per record, UTF-8.
// Every record is written in one piece and pushed to the disk before append() returns, so a
// crash or power cut loses at most the record being written. A record cut off that way is
// removed before the next one is appended, so it cannot swallow the records after it.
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
    bool tailChecked = false;
};
