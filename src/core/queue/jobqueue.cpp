#include "queue/jobqueue.h"

#include <algorithm>

namespace {

QString attemptLine(qsizetype number, const JobEnding &attempt)
{
    const QString outcome = attempt.outcome == JobOutcome::Failed
                                ? QStringLiteral("Failed: ") + attempt.text
                            : attempt.text.isEmpty() ? QStringLiteral("Finished")
                                                     : QStringLiteral("Finished: ") + attempt.text;
    return QStringLiteral("Attempt %1: %2").arg(number).arg(outcome);
}

// A job queued by hand starts afresh: what its last run said of it no longer holds.
void forgetLastRun(QueuedJob &job)
{
    job.attempts.clear();
    job.note.clear();
    job.comparison = Comparison();
    job.comparisonText.clear();
}

} // namespace

QString statusReason(const QueuedJob &job)
{
    if (job.job.status == StatusRunning)
        return {};
    if (job.attempts.isEmpty())
        return job.note;
    // A single attempt speaks for itself; once a second is due or made, each is named.
    if (job.attempts.size() == 1 && job.job.status != StatusQueued)
        return job.attempts.first().text;
    QStringList lines;
    for (qsizetype i = 0; i < job.attempts.size(); ++i)
        lines << attemptLine(i + 1, job.attempts.at(i));
    return lines.join(QLatin1Char('\n'));
}

QStringList queueColumnTitles()
{
    return {QStringLiteral("Settings"), QStringLiteral("Avg. FPS"), QStringLiteral("Runtime"),
            QStringLiteral("Status")};
}

QStringList queuedJobTexts(const QueuedJob &job)
{
    return {job.description,
            job.results ? joinedOrDash(job.results->fpsTexts()) : QStringLiteral("-"),
            job.results ? joinedOrDash(job.results->playTimeTexts()) : QStringLiteral("-"),
            statusText(job.job.status)};
}

JobQueue::JobQueue(QObject *parent) : QObject(parent) {}

int JobQueue::indexOf(Id id) const
{
    const auto found = std::find(ids.cbegin(), ids.cend(), id);
    return found == ids.cend() ? -1 : int(found - ids.cbegin());
}

const QueuedJob *JobQueue::find(Id id) const
{
    const int index = indexOf(id);
    return index < 0 ? nullptr : &jobs.at(index);
}

JobQueue::Id JobQueue::append(const BenchmarkJob &job, const QString &description)
{
    QueuedJob queued;
    queued.job = job;
    if (queued.job.status == StatusNone)
        queued.job.status = StatusQueued;
    queued.description = description;
    const Id id = nextId;
    appendJobs({queued});
    return id;
}

void JobQueue::appendJobs(QList<QueuedJob> added)
{
    if (added.isEmpty())
        return;
    const int first = size();
    const int last = first + int(added.size()) - 1;
    emit aboutToInsert(first, last);
    // Room for at least twice the jobs there were: a list reserved to its exact new size would
    // be copied whole at every single append, which made appending N jobs one by one cost N².
    const qsizetype needed = jobs.size() + added.size();
    if (needed > jobs.capacity()) {
        jobs.reserve(std::max(needed, 2 * jobs.size()));
        ids.reserve(std::max(needed, 2 * ids.size()));
    }
    for (QueuedJob &job : added) {
        job.id = nextId++;
        if (job.job.status == StatusNone)
            job.job.status = StatusQueued;
        ids.append(job.id);
        jobs.append(std::move(job));
    }
    emit inserted(first, last);
}

void JobQueue::remove(int first, int count)
{
    count = std::min(count, size() - first);
    if (first < 0 || count <= 0)
        return;
    emit aboutToRemove(first, first + count - 1);
    jobs.remove(first, count);
    ids.remove(first, count);
    emit removed(first, first + count - 1);
}

void JobQueue::clear()
{
    remove(0, size());
}

void JobQueue::move(int from, int to)
{
    if (from < 0 || from >= size() || to < 0 || to >= size() || from == to)
        return;
    emit aboutToMove(from, to);
    jobs.move(from, to);
    ids.move(from, to);
    emit moved(from, to);
}

void JobQueue::setStatus(int index, JobStatus status)
{
    change(index, [status](QueuedJob &job) {
        job.job.status = status;
        if (status == StatusQueued || status == StatusSkip)
            forgetLastRun(job);
    });
}

void JobQueue::toggleStatus(int index)
{
    if (index < 0 || index >= size())
        return;
    switch (jobs.at(index).job.status) {
    case StatusQueued:
        setStatus(index, StatusSkip);
        break;
    case StatusSkip:
    case StatusFinished:
    case StatusFailed:
        setStatus(index, StatusQueued);
        break;
    default:
        break;
    }
}

void JobQueue::requeueAll()
{
    int first = -1;
    int last = -1;
    for (int index = 0; index < size(); ++index) {
        QueuedJob &job = jobs[index];
        const JobStatus status = job.job.status;
        if (status != StatusSkip && status != StatusFinished && status != StatusFailed)
            continue;
        job.job.status = StatusQueued;
        forgetLastRun(job);
        first = first < 0 ? index : first;
        last = index;
    }
    if (first >= 0)
        emit changed(first, last);
}

int JobQueue::firstWithStatus(JobStatus status) const
{
    for (int index = 0; index < size(); ++index) {
        if (jobs.at(index).job.status == status)
            return index;
    }
    return -1;
}
