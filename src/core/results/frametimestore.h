#pragma once

#include "os/machinefacts.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct QueuedJob;

// Every run's frames kept beside the results history, in the folder "frametimes" there, as a
// MangoHud CSV log per run; the history's record of the job names them relative to the
// history's folder ("frametimes/crysis_2027-01-05_04-15-09-job7-run1.csv").
namespace frametimestore {

inline const QString FolderName = QStringLiteral("frametimes");

// The folder beside the history at historyPath.
QString folderOf(const QString &historyPath);

// Writes the job's runs' logs (none without recorded frame times) and gives their names
// relative to the history's folder; a file that cannot be written is left out and said in
// *error.
QStringList keep(const QString &historyPath, const QueuedJob &job, const MachineFacts &machine,
                 QString *error);

// A name of the history's field as a path: relative to the history's folder, and only inside
// its frametimes folder (a record from elsewhere cannot lead the reader out of it); empty for
// another name.
QString pathOf(const QString &historyPath, const QString &name);

// The bytes the kept logs take.
qint64 bytesUsed(const QString &historyPath);

// Removes the oldest logs (by their time of writing) until the rest take at most mostBytes;
// the names removed, relative to the history's folder.
QStringList keepAtMost(const QString &historyPath, qint64 mostBytes);

// The ledger of removed logs, removed.csv in the folder: "file,removed_at,reason", one record
// per log keepAtMost() removed, so that a record naming it says where it went.
void noteRemoved(const QString &historyPath, const QStringList &names, qint64 mostBytes,
                 const QDateTime &at);

// Why a log a record names is gone: the ledger's reason ("removed 2027-01-05T04:40:00+01:00
// to keep the frame-time files within 2 GB"), or empty when it was not removed so.
QString removalOf(const QString &historyPath, const QString &name);

} // namespace frametimestore
