#pragma once

#include <QList>
#include <QString>

// Which runs of a job its mean is taken over. With the first run left out as warm-up and at
// least two runs, the mean, the statistics, the comparison and the job's frame-time figures
// use runs 2 to n; the job's "Avg. FPS" and "Runtime" columns keep every run's value.

// The index of the first counted run: 1 when the warm-up is left out of two or more runs,
// else 0.
int firstCountedRun(qsizetype runs, bool warmUpLeftOut);

template <typename T> QList<T> countedRuns(const QList<T> &values, bool warmUpLeftOut)
{
    return values.mid(firstCountedRun(values.size(), warmUpLeftOut));
}

// The history's "mean_runs" field: the counted runs, counted from 1 ("2;3;4"); empty without
// runs.
QString meanRunsField(qsizetype runs, bool warmUpLeftOut);

// The values of the runs a "mean_runs" field names; every value when the field is empty (a
// record written before the field existed) or names no run there is.
QList<double> countedRunValues(const QList<double> &values, const QString &meanRunsField);

// How a mean names its runs: "3 runs", "1 run", and, with the warm-up left out,
// "3 runs (run 1 left out as warm-up)".
QString meanRunsText(qsizetype counted, bool warmUpLeftOut);
