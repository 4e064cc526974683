#pragma once

// A queue after a night of runs, for the report's tests and benchmark: finished jobs
// with frame rates, play times, frame times (a steady frame time with jitter and a spike per
// run) and, every other job, a comparison with an earlier run; every tenth job failed.
#include "queue/benchmarkjob.h"
#include "queue/jobdescription.h"
#include "queue/jobqueue.h"
#include "queue/presets.h"
#include "queue/queuefile.h"
#include "results/comparison.h"
#include "results/framestatsrow.h"

#include <QStringList>

namespace reportfixture {

// The frame times of one run: frames presents, starting at startNs, about 60 FPS, one frame
// in the middle 80 ms long.
inline QList<qint64> runTimestamps(qint64 startNs, int frames, int seed)
{
    QList<qint64> timestamps;
    timestamps.reserve(frames);
    qint64 t = startNs;
    for (int i = 0; i < frames; ++i) {
        timestamps << t;
        const int jitter = int((quint32(i + 1) * 2654435761u + quint32(seed) * 40503u) % 4000u);
        t += i == frames / 2 ? 80'000'000 : 15'000'000 + jitter * 1000;
    }
    return timestamps;
}

inline BenchmarkJob job(int index, int runs)
{
    BenchmarkJob job;
    job.status = StatusQueued;
    job.game = Game(index % 3);
    job.width = QStringLiteral("1920");
    job.height = QStringLiteral("1080");
    job.dxLevel = DirectXLevel::DX10;
    job.demoLoops = runs;
    job.level = index % 2 ? QStringLiteral("island") : QStringLiteral("harbor");
    job.demoName = QStringLiteral("benchmark_gpu");
    job.sysSpecTexture = index % 4;
    job.sysSpecShadows = (index / 4) % 4;
    return job;
}

// Appends jobs jobs, runs runs of frames frames each.
inline void fill(JobQueue &queue, int jobs, int runs, int frames)
{
    QList<QueuedJob> added;
    for (int index = 0; index < jobs; ++index) {
        QueuedJob queued;
        queued.job = job(index, runs);
        queued.description = describeJob(queued.job);
        if (index % 10 == 9) {
            queued.job.status = StatusFailed;
            queued.attempts << JobEnding{JobOutcome::Failed, EndReason::NoResult,
                                         QStringLiteral("The game ended without writing a result"),
                                         std::nullopt};
            added << queued;
            continue;
        }
        QStringList fps;
        QStringList times;
        RecordedFrameTimes frameTimes;
        qint64 start = 1'000'000'000;
        for (int run = 0; run < runs; ++run) {
            const QList<qint64> stamps = runTimestamps(start, frames, index * 7 + run);
            frameTimes.timestamps += stamps;
            frameTimes.spans << FrameSpan{stamps.first(), stamps.last()};
            const double seconds = (stamps.last() - stamps.first()) / 1e9;
            fps << QString::number((frames - 1) / seconds, 'f', 2);
            times << QString::number(seconds, 'f', 2) + QLatin1Char('s');
            start = stamps.last() + 2'000'000'000;
        }
        queued.results = runResultsOf(fps, times);
        queued.job.status = StatusFinished;
        queued.attempts << JobEnding{JobOutcome::Finished, EndReason::Ran, QString(),
                                     queued.results};
        queued.frameTimes = frameTimes;
        if (index % 2 == 0) {
            JobComparison compared;
            compared.baseline.found = true;
            compared.baseline.frameRates = {70.0, 70.5, 71.0};
            QList<double> after;
            for (const QString &value : fps)
                after << value.toDouble();
            compared.comparison = compareRuns(compared.baseline.frameRates, after);
            queued.comparison = compared.comparison;
            queued.comparisonText = comparisonTooltip(compared);
        }
        added << queued;
    }
    queue.appendJobs(added);
}

} // namespace reportfixture
