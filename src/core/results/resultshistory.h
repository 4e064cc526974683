#pragma once

#include "os/machinefacts.h"
#include "results/historyfile.h"

#include <QString>
#include <QStringList>

struct JobEnding;
struct QueuedJob;

// The results history of the program: one record for every job that ends, with the time,
// the machine and the Wine version that started the game.
class ResultsHistory
{
public:
    explicit ResultsHistory(const QString &path);

    QString path() const { return file.path(); }

    // The record of an attempt at a job that has just ended ("Finished" with its results
    // read, or "Failed" with its own reason), stamped with the current time, this machine's
    // facts and the launch environment.
    // frameTimeFiles are the job's logs keepFrameTimes() kept.
    QStringList recordOf(const QueuedJob &job, const JobEnding &attempt,
                         const QStringList &frameTimeFiles = {}) const;

    // Writes the finished job's runs' frames beside the history (frametimestore.h) and then
    // removes the oldest logs over the limit, noting each in the folder's removed.csv; the
    // logs' names for the job's record. A log that cannot be written is said in *error.
    QStringList keepFrameTimes(const QueuedJob &job, QString *error);
    // The most the kept logs may take; 0: no limit.
    void setFrameTimesLimit(qint64 bytes) { frameTimesLimit = bytes; }

    // Appends a record as recordOf() gave it; on failure says why in *error.
    bool append(const QStringList &record, QString *error);

    // What the last append() put right in the file (HistoryFile::takeNotice()).
    QString takeNotice() { return file.takeNotice(); }

    // The launch environment the following records note: the "launch through" command line
    // and the names (never the values) of the environment lines.
    void setLaunchEnvironment(const QString &wrapper, const QStringList &environmentNames);
    // What the check of the machine before the run found: every record of the run keeps it.
    void setMachineNotes(const QStringList &notes) { machineNotes = notes; }
    // The software stack of the job launched now: its records keep it.
    void setSoftwareStack(const SoftwareStack &jobStack) { stack = jobStack; }

private:
    HistoryFile file;
    QString launchWrapper;
    QStringList launchEnvironmentNames;
    QStringList machineNotes;
    SoftwareStack stack;
    qint64 frameTimesLimit = 0;
};
