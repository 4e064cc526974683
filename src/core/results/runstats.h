#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The spread of a job's frame rates over its runs.
struct RunStats
{
    int count = 0; // 0: no numeric frame rate, the other fields mean nothing
    double mean = 0;
    double minimum = 0;
    double maximum = 0;
    double standardDeviation = 0; // sample standard deviation (n - 1); 0 for a single run
    double variation = 0;         // coefficient of variation: deviation over mean, in percent
    double range = 0;             // (maximum - minimum) over mean, in percent
};

// Runs whose frame rates lie further apart than this, relative to their mean, are unsteady.
constexpr double UnsteadyRangePercent = 3.0;

RunStats runStats(const QList<double> &values);

// The frame rates of texts such as the log gives them ("48.54", "48.84\r"); none when any
// text is not a number.
QList<double> frameRates(const QStringList &texts);

bool isUnsteady(const RunStats &stats);

// The tooltip of an "Avg. FPS" cell, of the runs stats was taken over (without the first
// when warmUpLeftOut, which the text says); empty when there is no frame rate.
QString frameRateTooltip(const RunStats &stats, bool warmUpLeftOut = false);

// A number as the results show it: two decimals, a full stop, no grouping.
QString formatFps(double value);
