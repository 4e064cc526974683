// The window during a run, driven as a user drives it, with stand-in games:
//
// - stall: the largest gap of a 10 ms timer while jobs are started, run and read with the
//   window's own once-a-second tick, against the largest gap of the same timer over the
//   same time with the window standing idle;
// (the launch latency with a long queue is bench-launch-latency's).
//
//   bench-run [--brief]      prints key=value lines
#include "benchwindow.h"

#include "os/host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchenv::printValues;
using benchenv::waitFor;

const QString Standin = QStringLiteral(QUILLMARK_STANDIN_BINARY);
const QString Idle = QStringLiteral("Benchmark: Idle");

// Runs the event loop with a 10 ms timer, does start() from the loop once the timer beats,
// and goes on until done() holds (checked on each beat) or timeoutMs pass; returns the
// largest gap between beats in ms, or -1 on timeout.
double largestGapUntil(const std::function<void()> &start, const std::function<bool()> &done,
                       int timeoutMs)
{
    QEventLoop loop;
    QElapsedTimer clock;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(10);
    qint64 last = 0;
    qint64 longest = 0;
    bool finished = false;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (done()) {
            finished = true;
            loop.quit();
        } else if (now > qint64(timeoutMs) * 1000000) {
            loop.quit();
        }
    });
    clock.start();
    heartbeat.start();
    QTimer::singleShot(0, start);
    loop.exec();
    return finished ? longest / 1e6 : -1;
}

// Detection is by name, so a game of anyone else on the machine (a test's stand-in, say)
// would be taken for ours: each measurement starts once none runs.
bool noGameRunning()
{
    return waitFor([] { return Host::current().findGameProcess() == 0; }, 120000, "no game to run");
}

bool measureStall(int jobs, std::vector<double> &quiet, std::vector<double> &run)
{
    // The window's own timer and the real launch wait, the game started through a launcher
    // that hands over to it and quits, so the wait ends when the launcher has gone.
    BenchWindow bench(Standin, -1, -1);
    for (int job = 0; job < jobs; ++job) {
        bench.addJob({job % 2 == 0 ? 0 : 2, 0, 1,
                      QStringLiteral("standin_fault=handover\nstandin_run_ms=1500")});
    }
    if (!noGameRunning())
        return false;
    QElapsedTimer clock;
    clock.start();
    bool sawFinished = false;
    const double gap = largestGapUntil(
        [&] { bench.begin(); },
        [&] {
            sawFinished = sawFinished || bench.title() == QLatin1String("Benchmark: Finished");
            return sawFinished && bench.title() == Idle;
        },
        60000);
    const qint64 runMs = clock.elapsed();
    for (int job = 0; job < jobs; ++job) {
        if (gap < 0 || bench.status(job) != QLatin1String("Finished")) {
            std::fprintf(stderr, "the run did not finish its jobs: row %d %s (%s)\n", job,
                         qPrintable(bench.status(job)), qPrintable(bench.reason(job)));
            return false;
        }
    }
    // The same window standing idle for as long, its tick still running.
    clock.restart();
    quiet.push_back(largestGapUntil([] {}, [&] { return clock.elapsed() >= runMs; }, 120000));
    run.push_back(gap);
    return true;
}

// Runs a measurement until it succeeds, three times at most.
template <typename Measurement> void withRetries(const char *what, Measurement measurement)
{
    for (int attempt = 1; !measurement(); ++attempt) {
        if (attempt == 3) {
            std::fprintf(stderr, "%s failed three times\n", what);
            std::exit(1);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    benchenv::isolate();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool brief = app.arguments().contains(QStringLiteral("--brief"));

    std::vector<double> quiet, run;
    for (int rep = 0; rep < (brief ? 1 : 3); ++rep)
        withRetries("stall", [&] { return measureStall(brief ? 1 : 2, quiet, run); });
    printValues("stall_run_ms", run);
    printValues("stall_quiet_ms", quiet);
    return 0;
}
