#pragma once

#include "results/steadiness.h"

#include "queue/jobfigures.h"
#include "results/baseline.h"

#include <QList>
#include <QString>
#include <QStringList>

// Faster or slower when the runs' ranges do not overlap and the means differ by more than
// the threshold; with one run on either side, when they differ by more than the threshold.
// Anything else is the same within noise, and so is a change no larger than the spread of a
// side whose spread is more than steadyPercent (a side that is not steady).
Comparison compareRuns(const QList<double> &before, const QList<double> &after,
                       double thresholdPercent = DefaultThresholdPercent,
                       double steadyPercent = SteadyRule::DefaultThresholdPercent);

// A job with its baseline and how it compares; comparison.valid is false without either.
struct JobComparison
{
    Baseline baseline;
    Comparison comparison;
};

// The comparison of a job, given as its own history record, with its baseline in finder.
JobComparison compareWithHistory(const BaselineFinder &finder, const QStringList &header,
                                 const QStringList &fields,
                                 double thresholdPercent = DefaultThresholdPercent,
                                 double steadyPercent = SteadyRule::DefaultThresholdPercent);

// The names of the comparison's columns in copies, exports and the runner's report, and a
// job's texts for them: the earlier run's mean, the change and the verdict; empty texts for
// a job without a comparison.
const QStringList &comparisonColumnNames();
QStringList comparisonColumnTexts(const Comparison &comparison);

// "faster", "slower", "same within noise".
QString verdictText(Verdict verdict);

// The short forms for table columns: the baseline's mean ("47.45") and the change
// ("-4.9 %"); empty without a valid comparison.
QString beforeText(const Comparison &comparison);
QString changeText(const Comparison &comparison);

// What changed, as the tooltip names it: "graphics driver 535.1 -> 545.2, kernel ...";
// "nothing recorded changed" when no fact differs.
QString changesText(const QList<FactChange> &changes);

// The tooltip line of a compared job:
// "Before: 47.45 fps over 3 runs on 2026-12-14 (graphics driver 535.1 -> 545.2): -4.9 %, slower
// (the runs' ranges do not overlap)". Empty without a valid comparison.
QString comparisonTooltip(const JobComparison &compared);

// Whether any job is slower by more than percent with a "slower" verdict: the regression
// a caller stops on.
bool anySlowerThan(const QList<Comparison> &comparisons, double percent);
