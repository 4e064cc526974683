// Parsing a result log of 10 000 result lines, as the run controller reads a finished game's.
#include "run/resultlog.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {

// Each result takes two lines, after one empty line at the top. For i = 100 the second reads
// 20.03s and 41.43 FPS; the two values have periods of 97 and 89, so neighbouring lines differ.
QByteArray logWithResultLines(int lines)
{
    QByteArray log("\r\n");
    for (int i = 0; i < lines; ++i) {
        log += "TimeDemo Run " + QByteArray::number(i) + " Finished.\n";
        log += "Play Time: " + QByteArray::number(20.0 + (i % 97) * 0.01, 'f', 2) +
               "s, Average FPS: " + QByteArray::number(40.0 + (i % 89) * 0.13, 'f', 2) + "\n";
    }
    return log;
}

void parseTenThousandResultLines(benchmark::State &state)
{
    // The size comes from the registered argument, and the log is built before timing starts.
    const int lines = int(state.range(0));
    const QByteArray log = logWithResultLines(lines);
    for (auto _ : state) {
        const RunResults results = parseResultLog(log);
        // A parser that dropped results would otherwise look fast.
        if (results.count() != lines) {
            state.SkipWithError("wrong number of results");
            break;
        }
        benchmark::DoNotOptimize(results);
    }
    state.counters["bytes"] = double(log.size());
}

BENCHMARK(parseTenThousandResultLines)->ArgName("lines")->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
