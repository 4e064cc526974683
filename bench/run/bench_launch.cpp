// Launch latency in the real window with stand-in games: the tick that sees a game gone,
// reads its results and starts the next game, with 300 and with 10,000 rows above the next
// "Queued" one. The rows above are skipped ones, so only the search for the row to start
// can grow with them.
//
//   bench-launch-latency [--brief]      prints key=value lines
#include "benchwindow.h"

#include "os/host.h"
#include "queue/jobqueue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchenv::printValues;
using benchenv::waitFor;

const QString Standin = QStringLiteral(QUILLMARK_STANDIN_BINARY);

bool gameRunning()
{
    return Host::current().findGameProcess() != 0;
}

// Runs one job's game until it has gone, the job still "Running" on the row.
bool runUntilGameGone(BenchWindow &bench, int running)
{
    if (bench.status(running) != QLatin1String("Running")) {
        std::fprintf(stderr, "row %d did not start\n", running);
        return false;
    }
    if (!waitFor(gameRunning, 10000, "the game"))
        return false;
    const bool seen = waitFor(
        [&] {
            bench.tick();
            return bench.title() == QLatin1String("Benchmark: Running...");
        },
        10000, "the game to be seen");
    return seen && waitFor([] { return !gameRunning(); }, 10000, "the game to end");
}

// The tick that ends a job and starts the next, `repetitions` times, with exactly
// rowsAbove rows above the row that starts.
bool measure(int rowsAbove, int repetitions, std::vector<double> &latency)
{
    // Ticks are delivered here, so the tick that ends a job can be timed on its own.
    BenchWindow bench(Standin, 24 * 3600 * 1000, 0);
    JobQueue &queue = bench.queue();
    for (int row = 0; row < rowsAbove - 1; ++row) {
        bench.addJob({row % 3, row % 2, 1, {}});
        queue.setStatus(row, StatusSkip);
    }
    for (int job = 0; job <= repetitions; ++job)
        bench.addJob({0, 0, 1, QStringLiteral("standin_run_ms=200")});
    // Detection is by name, so anyone else's game would be taken for ours.
    if (!waitFor([] { return !gameRunning(); }, 120000, "no game to run"))
        return false;

    std::vector<double> measured;
    bench.begin();
    int running = rowsAbove - 1;
    for (int rep = 0; rep < repetitions; ++rep) {
        if (!runUntilGameGone(bench, running))
            return false;
        // Exactly rowsAbove rows above the next queued one: a skipped row at the top goes.
        while (running + 1 > rowsAbove) {
            queue.remove(0);
            --running;
        }
        QElapsedTimer clock;
        clock.start();
        bench.tick();
        measured.push_back(clock.nsecsElapsed() / 1e6);
        if (bench.status(running) != QLatin1String("Finished") ||
            bench.status(running + 1) != QLatin1String("Running")) {
            std::fprintf(stderr, "the next game was not started: %s (%s)\n",
                         qPrintable(bench.status(running + 1)),
                         qPrintable(bench.reason(running + 1)));
            return false;
        }
        ++running;
    }
    waitFor([] { return !gameRunning(); }, 10000, "the last game");
    latency = measured;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    benchenv::isolate();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool brief = app.arguments().contains(QStringLiteral("--brief"));

    for (const int rows : {300, 10000}) {
        std::vector<double> latency;
        int attempt = 1;
        while (!measure(rows, brief ? 2 : 9, latency)) {
            if (++attempt > 3) {
                std::fprintf(stderr, "launch latency with %d rows failed three times\n", rows);
                return 1;
            }
        }
        const QByteArray key = "launch_latency_" + QByteArray::number(rows) + "_ms";
        printValues(key.constData(), latency);
    }
    return 0;
}
