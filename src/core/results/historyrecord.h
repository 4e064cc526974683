#pragma once

#include "os/machinefacts.h"
#include "queue/benchmarkjob.h"
#include "queue/jobfigures.h"
#include "queue/jobsettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct JobEnding;
struct QueuedJob;

// This program's version: "1.0".
QString quillmarkVersion();

// One ended job as the results history keeps it.
struct JobEnd
{
    QDateTime endedAt;
    QDateTime startedAt; // of the attempt; invalid when not known
    BenchmarkJob job;
    QString description; // the "Settings" cell
    QString reason;      // why it failed; empty for a finished job
    RunResults results;  // per run, as the log gave them; none for a failed job
    MachineFacts machine;
    QString wineVersion;                         // empty when the game did not run under Wine
    SoftwareStack stack;                         // the Proton build and the prefix's layers
    QString programVersion = quillmarkVersion(); // of the program that ran the job
    QString launchWrapper;                       // the command line the game was started through
    QStringList environmentNames; // of the lines added to its environment; never their values
    // Per figure of historyFrameColumns(), one value per run; empty without frame times.
    QList<QStringList> frameValues;
    bool warmUpLeftOut = false;   // the first of two or more runs is not in the mean
    ResultVerdict verdict;        // of a finished job
    QString finishNote;           // of a finished job: how it ended when that is worth a note
    QList<RunLoad> runLoads;      // other programs' load per run
    QStringList machineNotes;     // the check of the machine before the run
    QList<RunSensors> runSensors; // what the sensors said per run
    QStringList sensorNotes;      // the sensors that could not be read
    QString recordId;             // the record's own id (JobEnding::recordId)
    QStringList frameTimeFiles;   // its runs' logs kept beside the history, relative to it
};

// The column names of the history, in record order.
QStringList historyHeader();

// The fields of one record, matching historyHeader().
QStringList historyRecord(const JobEnd &end);

// One attempt at a queued job that has just ended: the job, its description, and the
// attempt's own outcome: its reason when it failed, its results when it finished. The
// caller adds the time and the machine.
JobEnd jobEndOf(const QueuedJob &job, const JobEnding &attempt);

// A time in ISO 8601 with its offset from UTC: "2024-05-01T21:14:03+02:00".
QString isoTimeWithOffset(const QDateTime &time);

// Several values in one field: "48.54;48.84;48.89".
QString joinedRunValues(const QStringList &values);

