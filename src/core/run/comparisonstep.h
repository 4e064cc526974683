#pragma once

#include "results/baseline.h"
#include "results/comparison.h"

struct QueuedJob;

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The comparison of a run's finished jobs with their earlier runs. The baselines are read
// once, when the run begins: from the machine's own results history, or from another
// history file given for the run (another machine's, an old copy), compared without
// regard to the machine. A job that finishes is compared by its own history record, and
// with the own history that record becomes the baseline of a later job with its settings.
class ComparisonStep
{
public:
    ComparisonStep();
    ~ComparisonStep();

    // Compares with this table instead of the own history, on any machine; an empty
    // optional goes back to the own history.
    void setOtherHistory(std::optional<HistoryTable> table);

    void setThreshold(double percent) { threshold = percent; }
    // The spread above which a side's runs are not steady.
    void setSteadyThreshold(double percent) { steadyThreshold = percent; }

    // Reads the baselines for a new run. A missing own history means no baselines; one
    // that cannot be read is passed over (the run goes on without comparisons).
    void begin(const QString &ownHistoryPath);

    // A job has finished and its record (fields named by header) was written: returns its
    // comparison (not valid without a baseline) and takes the record into the baselines.
    JobComparison jobFinished(const QStringList &header, const QStringList &record);

    // How long the job is expected to take: the median time of its settings' finished
    // records on this machine. None without such records, and none while comparing with
    // another history, whose times are another machine's.
    std::optional<qint64> expectedMs(const QueuedJob &job) const;

private:
    std::optional<HistoryTable> other;
    std::optional<BaselineFinder> finder;
    double threshold = DefaultThresholdPercent;
    double steadyThreshold = SteadyRule::DefaultThresholdPercent;
};
