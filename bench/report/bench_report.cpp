// The shareable report of a long night: 100 jobs of three 6,000-frame runs each, from the
// queue table to the file on disk (reading the table, writing the HTML, saving it). Prints
// key=value lines: the file's size, and the median and worst wall time of the repetitions
// with the CPU time of the same repetitions (on a shared, loaded machine the wall time is
// mostly waiting for a core).
#include "reportfixture.h"

#include "os/machinefacts.h"
#include "report/htmlreport.h"
#include "report/reportdata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool brief = app.arguments().contains(QStringLiteral("--brief"));
    constexpr int Jobs = 100;
    constexpr int Runs = 3;
    constexpr int Frames = 6000;
    JobQueue model;
    reportfixture::fill(model, Jobs, Runs, Frames);
    machineFacts(); // gathered once per program, before any report

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.html"));
    QList<double> times;
    QList<double> cpuTimes;
    qint64 bytes = 0;
    for (int repetition = 0; repetition < (brief ? 1 : 9); ++repetition) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        const QByteArray html = htmlReport(reportOfQueue(
            model, {QStringLiteral("gamemoderun"), {QStringLiteral("DXVK_HUD")}, {}}));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size() || !file.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        times << timer.nsecsElapsed() / 1e6;
        cpuTimes << threadCpuMs() - cpuStart;
        bytes = html.size();
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("jobs=%d\nruns=%d\nframes=%d\nreport_bytes=%lld\nreport_ms_median=%.1f\n"
                "report_ms_max=%.1f\nreport_cpu_ms_median=%.1f\n",
                Jobs, Runs, Frames, static_cast<long long>(bytes), times.at(times.size() / 2),
                times.last(), cpuTimes.at(cpuTimes.size() / 2));
    return 0;
}
