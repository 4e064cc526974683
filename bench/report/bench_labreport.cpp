// The lab report of a large lab: 1,000 machines' results histories of 100 records each
// (100,000 records), read from disk and written as one page. "--make DIR" lays the histories
// out; "--report DIR" reports them once and prints key=value lines: the wall and CPU time of
// reading and writing, the page's size and the process's peak memory. Run in a process of its
// own, so that the peak is the report's.
#include "labhistories.h"

#include "report/labreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

constexpr int Machines = 1000;
constexpr int RecordsEach = 100;

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

bool make(const QDir &root)
{
    for (int machine = 0; machine < Machines; ++machine) {
        QList<HistoryFields> records;
        for (int record = 0; record < RecordsEach; ++record) {
            HistoryFields fields = labRecord(
                QStringLiteral("CPU model %1").arg(machine % 50),
                QStringLiteral("V:V:V 1920x1080 (level%1/benchmark_gpu) 3runs").arg(record % 20),
                QString::number(30 + machine % 40 + record % 7, 'f', 2),
                QStringLiteral("2026-12-%1T20:%2:00+01:00")
                    .arg(1 + record / 20, 2, 10, QLatin1Char('0'))
                    .arg(record % 60, 2, 10, QLatin1Char('0')));
            fields[QStringLiteral("machine_name")] = QStringLiteral("lab-%1").arg(machine);
            records << fields;
        }
        const QString host = QStringLiteral("lab-%1").arg(machine);
        if (!root.mkpath(host))
            return false;
        QFile file(root.filePath(host + QStringLiteral("/results.csv")));
        const QByteArray bytes = historyOf(records);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

int report(const QDir &root)
{
    QStringList files;
    for (int machine = 0; machine < Machines; ++machine)
        files << root.filePath(QStringLiteral("lab-%1/results.csv").arg(machine));
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = processCpuMs();
    const LabReport lab = labReportOfFiles(files);
    const QByteArray page = labReportHtml(lab);
    const double cpuMs = processCpuMs() - cpuStart;
    const qint64 wallMs = clock.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("machines=%lld\nrecords=%d\nlab_ms=%lld\nlab_cpu_ms=%.0f\npage_bytes=%lld\n"
                "peak_mib=%.1f\nnotes=%lld\n",
                static_cast<long long>(lab.machines.size()), Machines * RecordsEach,
                static_cast<long long>(wallMs), cpuMs, static_cast<long long>(page.size()),
                usage.ru_maxrss / 1024.0, static_cast<long long>(lab.notes.size()));
    return lab.machines.size() == Machines && lab.notes.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--make"))
        return make(QDir(arguments.at(2))) ? 0 : 1;
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--report"))
        return report(QDir(arguments.at(2)));
    std::fprintf(stderr, "usage: bench-labreport --make DIR | --report DIR\n");
    return 2;
}
