#pragma once

#include <QString>
#include <QStringList>

// The command line of quillmark-batch.
struct BatchOptions
{
    QString queuePath;
    QString jsonPath;
    QString csvPath;
    QString chartPath;
    int launchWaitSeconds = -1; // -1: the usual 30 s
    int tickMs = 1000;          // the poll interval; shorter only for tests
    QString baselinePath;       // another history to compare with; empty: the machine's own
    double failOnSlower = -1;   // exit 3 when a job is slower by more than this %; -1: never
    bool dryRun = false;
    bool findGames = false; // list the games' installations instead of running a queue
    bool save = false;      // with findGames: store each game found exactly once
    bool help = false;
    QString error; // why the command line cannot be used; empty when it can
};

BatchOptions parseBatchOptions(const QStringList &arguments);

// The --help text.
QString batchHelpText();
