#include "run/comparisonstep.h"

#include "os/machinefacts.h"
#include "queue/jobqueue.h"
#include "results/historyrecord.h"
#include "run/timeleft.h"

ComparisonStep::ComparisonStep() = default;
ComparisonStep::~ComparisonStep() = default;

void ComparisonStep::setOtherHistory(std::optional<HistoryTable> table)
{
    other = std::move(table);
}

void ComparisonStep::begin(const QString &ownHistoryPath)
{
    if (other) {
        finder.emplace(*other, MachineMatch::AnyMachine);
        return;
    }
    if (ownHistoryPath.isEmpty()) {
        finder.reset();
        return;
    }
    const MachineMatch match = MachineMatch::SameMachine;
    finder.emplace(HistoryTable::readFile(ownHistoryPath, BaselineFinder::indexedColumns(match)),
                   match);
}

JobComparison ComparisonStep::jobFinished(const QStringList &header, const QStringList &record)
{
    if (!finder)
        return {};
    const JobComparison compared =
        compareWithHistory(*finder, header, record, threshold, steadyThreshold);
    // Another machine's file stays as it was given: this machine's results are no baseline
    // on its terms.
    if (!other)
        finder->add(header, record);
    return compared;
}

std::optional<qint64> ComparisonStep::expectedMs(const QueuedJob &job) const
{
    if (!finder || other)
        return std::nullopt;
    // The record the job would have: only its settings and the machine are looked at.
    JobEnd end = jobEndOf(job, JobEnding());
    end.machine = machineFacts();
    return medianMs(finder->durationsMs(historyHeader(), historyRecord(end)));
}
