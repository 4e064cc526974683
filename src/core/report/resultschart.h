#pragma once

#include "results/tabletext.h"

#include <QList>
#include <QString>

// The results chart as a standalone SVG document: the mean frame rate of every finished job
// as a horizontal bar (the queue's first job on top), labelled by the job and the runs its
// mean was taken over, with a whisker from its slowest to its fastest run and, for a job
// compared with an earlier run, a marker at that run's mean. Every text in it is escaped.
QString resultsChartSvg(const QList<ChartBar> &bars);
