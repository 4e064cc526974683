// Filling the runner's queue from a queue file's jobs, as quillmark-batch does before its
// first job starts: the jobs in one step, and one at a time as "Add to queue" adds them.
#include "queue/jobqueue.h"
#include "queue/queuefile.h"

#include <benchmark/benchmark.h>

namespace {

// A queue file of n jobs: every combination of lists over a few settings, as a long night's
// matrix makes them.
QList<BenchmarkJob> fileJobs(int n)
{
    const QByteArray json = QByteArray(R"({"jobs": [{"demoloops": 3, "customcvars": [)") + [n] {
        QByteArray values;
        for (int i = 0; i < n; ++i)
            values += (i ? ", \"" : "\"") + QByteArray("r_x=") + QByteArray::number(i) + '"';
        return values;
    }() + "]}]}";
    QueueFile queue = parseQueueFile(json, QStringLiteral("bench.json"), {}, quint64(n));
    return queue.jobs;
}

void fillInOneStep(benchmark::State &state)
{
    const QList<BenchmarkJob> jobs = fileJobs(int(state.range(0)));
    for (auto _ : state) {
        JobQueue queue;
        queue.appendJobs(queuedJobsOf(jobs));
        if (queue.size() != jobs.size()) {
            state.SkipWithError("jobs missing");
            break;
        }
        benchmark::DoNotOptimize(queue.all().data());
    }
}

void fillOneByOne(benchmark::State &state)
{
    const QList<BenchmarkJob> jobs = fileJobs(int(state.range(0)));
    for (auto _ : state) {
        JobQueue queue;
        for (const BenchmarkJob &job : jobs)
            queue.append(job, describeQueueJob(job));
        benchmark::DoNotOptimize(queue.all().data());
    }
}

BENCHMARK(fillInOneStep)
    ->ArgName("jobs")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(fillOneByOne)
    ->ArgName("jobs")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
