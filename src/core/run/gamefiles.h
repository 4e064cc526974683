#pragma once

#include "queue/benchmarkjob.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The console configuration of a job, one element per line (the custom console block is
// one element, its own line breaks kept).
QStringList configLines(const BenchmarkJob &job);

// The configuration file's bytes: the lines joined by CR LF, no final line break, in the
// local 8-bit encoding.
QByteArray configBytes(const BenchmarkJob &job);

struct PrepareResult
{
    bool ok = true;
    QString reason; // why the job cannot run, in words for the user; empty when ok
};

// Fills the job's launch fields from the directories and writes the game's files: the
// configuration, the emptied result log and a fresh timedemo copy. appDir is where the
// program keeps the timedemos that ship beside it.
PrepareResult prepareGameFiles(BenchmarkJob &job, const GameFolderPaths &folders,
                               const QString &appDir);
