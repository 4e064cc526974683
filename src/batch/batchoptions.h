#pragma once

#include "queue/queuefile.h"
#include "results/frametimeexport.h"

#include <QString>
#include <QStringList>

// The command line of quillmark-batch.
struct BatchOptions
{
    QString queuePath;
    QString jsonPath;
    QString csvPath;
    QString chartPath;
    QString reportPath;         // the shareable HTML report
    QString sensorsPath;        // the sensors' readings, one line a second
    QString machineName;        // recorded in the history as the machine's name; empty: none
    int launchWaitSeconds = -1; // -1: the usual 30 s
    int tickMs = 1000;          // the poll interval; shorter only for tests
    QString baselinePath;       // another history to compare with; empty: the machine's own
    double failOnSlower = -1;   // exit 3 when a job is slower by more than this %; -1: never
    quint64 maxJobs = DefaultMaxQueueJobs; // a queue file that would make more is refused
    bool dryRun = false;
    bool resume = false;         // continue from the queue file's journal
    bool leaveOutWarmUp = false; // on for this run whatever the run options say
    // --until-steady[=PERCENT] and --max-runs N: each job runs until steady by these, over
    // what the queue file and the run options say; none where not given.
    bool untilSteady = false;
    double steadyPercent = -1; // -1: the queue file's or the run options' threshold
    int maxRuns = -1;          // -1: the queue file's or the run options' maximum
    int rounds = -1;           // --rounds N: the queue's jobs N times in turn; -1: the file's
    // --history: the results histories (files or folders) of a lab report; instead of a queue
    QStringList historyPaths;
    // --read-frame-times: frame-time captures to read back and show; instead of a queue
    QStringList readFrameTimes;
    // --frame-times DIR: each job's frames written there in --frame-times-format
    QString frameTimesDir;
    FrameTimeFormat frameTimesFormat = FrameTimeFormat::MangoHud;
    // --add-frame-times: captures the report shows beside its own runs
    QStringList addFrameTimes;
    bool findGames = false; // list the games' installations instead of running a queue
    bool save = false;      // with findGames: store each game found exactly once
    bool help = false;
    QString error; // why the command line cannot be used; empty when it can
};

BatchOptions parseBatchOptions(const QStringList &arguments);

// The --help text.
QString batchHelpText();
