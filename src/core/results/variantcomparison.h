#pragma once

#include "queue/jobfigures.h"
#include "queue/jobqueue.h"
#include "queue/launchvariant.h"

#include <QList>
#include <QString>

// Jobs of the same settings that differ only in their launch variant, compared side by side:
// each variant's runs over all its rounds against the first variant's, by the rule that
// compares a job with its earlier run.
struct VariantResult
{
    LaunchVariant variant;
    QList<quint64> jobIds;    // its jobs in the queue, one a round, in queue order
    QList<double> frameRates; // every counted run of its finished jobs
    double mean = 0;          // of frameRates
    double spreadPercent = 0; // their standard deviation over the mean
    Comparison againstFirst;  // valid for every variant but the first, when both have runs
    bool fastest = false;     // the highest mean of the group
};

struct VariantGroup
{
    QString settings;              // the settings' description, the variant left out
    QList<VariantResult> variants; // in the order the queue first has them
};

// The groups of the queue: every set of settings that two or more variants ran with.
QList<VariantGroup> compareVariants(const QList<QueuedJob> &jobs,
                                    double thresholdPercent = DefaultThresholdPercent);

// The group and the variant a job belongs to; nullptr when it is in none.
const VariantResult *variantOfJob(const QList<VariantGroup> &groups, quint64 jobId,
                                  const VariantGroup **group = nullptr);

// Against the group's first variant: "+4.1 %, faster than Proton 9.0", "-0.3 %, the same as
// Proton 9.0 within noise"; "first variant" for the first; "(fastest)" after the fastest.
QString variantLine(const VariantGroup &group, const VariantResult &result);

// One table per group: each variant's mean over its rounds, spread, runs, change against the
// first variant and verdict, then the fastest named; empty without a group.
QString variantsTableText(const QList<VariantGroup> &groups);
