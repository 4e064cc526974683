#pragma once

#include <QList>
#include <QString>

// The files a run of the runner reads or keeps (the queue file, the histories, the baseline)
// and the files it writes (--report, --json, --csv, --sensors, --chart): an output that is one
// of the inputs would replace it, a lab member's history with a page, the results history
// with a JSON file.
struct NamedPath
{
    QString what; // "--report", "the results history given to --history"
    QString path;
};

// Why an output cannot be written where it is asked for: "--report lab/a/results.csv is the
// results history given to --history; choose another file"; empty when no output is an input.
// Paths are compared as the files they lead to: links followed, "a/../b" as "b".
QString outputOverInput(const QList<NamedPath> &outputs, const QList<NamedPath> &inputs);
