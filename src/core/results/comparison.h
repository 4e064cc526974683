#pragma once

#include "results/baseline.h"

#include <QList>
#include <QString>

// How far apart two means must be, in percent, before a change counts.
constexpr double DefaultThresholdPercent = 2.0;

enum class Verdict
{
    SameWithinNoise,
    Faster,
    Slower
};

// A job's frame rates against its baseline's.
struct Comparison
{
    bool valid = false; // both sides have frame rates and the baseline's mean is not 0
    double beforeMean = 0;
    double afterMean = 0;
    double changePercent = 0; // of the mean, rounded to one decimal as it is shown
    Verdict verdict = Verdict::SameWithinNoise;
    bool oneRun = false;        // either side has one run only: there is no spread to judge
    bool rangesOverlap = false; // the slowest-to-fastest ranges share a value (edges count)
    int beforeRuns = 0;         // the runs each mean was taken over
    int afterRuns = 0;
    double thresholdPercent = DefaultThresholdPercent;
};

// Faster or slower when the runs' ranges do not overlap and the means differ by more than
// the threshold; with one run on either side, when they differ by more than the threshold.
// Anything else is the same within noise.
Comparison compareRuns(const QList<double> &before, const QList<double> &after,
                       double thresholdPercent = DefaultThresholdPercent);

// A job with its baseline and how it compares; comparison.valid is false without either.
struct JobComparison
{
    Baseline baseline;
    Comparison comparison;
};

// The comparison of a job, given as its own history record, with its baseline in finder.
JobComparison compareWithHistory(const BaselineFinder &finder, const QStringList &header,
                                 const QStringList &fields,
                                 double thresholdPercent = DefaultThresholdPercent);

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
