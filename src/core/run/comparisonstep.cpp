#include "run/comparisonstep.h"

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
    finder.emplace(HistoryTable::readFile(ownHistoryPath), MachineMatch::SameMachine);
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
