#pragma once

// Watches the queue of a run: every Status text each job is given, in order (a job is
// started once and marked once), and what its job's result log held at the moment its
// results were shown. Jobs are told apart by their id in the queue, which a removed job's
// successor never reuses.
#include "game/gameinterface.h"
#include "queue/jobqueue.h"
#include "run/resultlog.h"

#include <QHash>

class RunRecorder
{
public:
    explicit RunRecorder(const JobQueue &watched) : queue(watched)
    {
        QObject::connect(&queue, &JobQueue::changed, &queue, [this](int first, int last) {
            for (int index = first; index <= last; ++index)
                changed(queue.at(index));
        });
    }

    int serial(int row) const { return row < queue.size() ? int(queue.at(row).id) : -1; }
    QStringList statusesOfRow(int row) const { return statuses.value(serial(row)); }
    QStringList statusesOf(int serialNumber) const { return statuses.value(serialNumber); }
    // The "Avg. FPS" text of the job's log when its results were shown.
    QString logAtResults(int row) const { return logs.value(serial(row)); }

private:
    void changed(const QueuedJob &job)
    {
        const int id = int(job.id);
        // A job joins the queue "Queued"; each change of its status from there is recorded.
        const QString status = statusText(job.job.status);
        const QStringList &before = statuses[id];
        if ((before.isEmpty() ? QStringLiteral("Queued") : before.last()) != status)
            statuses[id] << status;
        const QString shown =
            job.results ? job.results->fpsTexts().join(QStringLiteral(", ")) : QString();
        if (job.results && shown != shownResults.value(id)) {
            shownResults[id] = shown;
            logs[id] = joinedOrDash(
                readResultLogFile(gameiface::resultLogPath(job.job.gameDir, job.job.level))
                    .fpsTexts());
        }
    }

    const JobQueue &queue;
    QHash<int, QStringList> statuses;
    QHash<int, QString> logs;
    QHash<int, QString> shownResults;
};
