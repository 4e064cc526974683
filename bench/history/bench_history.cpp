// Reading a results history of 100 000 records for baselines, as a run does once: the file
// read by column name, then every finished record indexed by its job.
#include "results/baseline.h"
#include "results/csvfields.h"
#include "results/historyreader.h"
#include "results/historyrecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

namespace {

// Records of 40 different jobs, one in ten failed, ended a minute apart.
QByteArray historyBytes(int records)
{
    QByteArray bytes = csv::record(historyHeader()).toUtf8();
    JobEnd end;
    end.machine = {QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                   QStringLiteral("Linux 6.1.0-28-amd64"),
                   QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor"),
                   QStringLiteral("32011"),
                   QStringLiteral("NVIDIA Corporation GA104 [GeForce RTX 3070] (rev a1)"),
                   QStringLiteral("nvidia 545.29.06"),
                   QString()};
    end.wineVersion = QStringLiteral("wine-8.0 (Debian 8.0~repack-4)");
    end.job.game = Game::Warhead64;
    end.job.width = QStringLiteral("1920");
    end.job.height = QStringLiteral("1080");
    end.job.dxLevel = DirectXLevel::DX10;
    end.job.demoLoops = 3;
    end.job.level = QStringLiteral("ambush");
    end.job.demoName = QStringLiteral("warhead_demo2");
    end.description = QStringLiteral("Warhead 64bit - V:H:M:L:V:H:M:L:V:H:M 1920x1080 8xQ DX 10 "
                                     "Vsync (ambush/warhead_demo2) 3runs ");
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0), QTimeZone(3600));
    for (int i = 0; i < records; ++i) {
        end.endedAt = start.addSecs(60LL * i);
        end.job.sysSpecTexture = i % 4;
        end.job.sysSpecShadows = (i / 4) % 5;
        end.job.customCvars =
            i % 2 ? QStringLiteral("r_MotionBlur=0\nsay \"fast, please\"") : QString();
        const bool failed = i % 10 == 9;
        end.job.status = failed ? StatusFailed : StatusFinished;
        end.reason = failed ? QStringLiteral("The game ended without a result") : QString();
        const QString fps = QString::number(40.0 + (i % 89) * 0.13, 'f', 2);
        end.results = failed ? RunResults()
                             : runResultsOf({fps, fps, fps},
                                            {QStringLiteral("41.20s"), QStringLiteral("40.95s"),
                                             QStringLiteral("40.91s")});
        bytes += csv::record(historyRecord(end)).toUtf8();
    }
    return bytes;
}

const int Records = 100000;

const QByteArray &sharedHistory()
{
    static const QByteArray bytes = historyBytes(Records);
    return bytes;
}

void readHistory(benchmark::State &state)
{
    const QByteArray &bytes = sharedHistory();
    for (auto _ : state) {
        const HistoryTable table = HistoryTable::fromBytes(bytes);
        if (table.size() != Records) {
            state.SkipWithError("wrong number of records");
            break;
        }
        benchmark::DoNotOptimize(table);
    }
    state.counters["bytes"] = double(bytes.size());
}

// From the file on disk (in the page cache) to the baselines' index, then one look-up.
void readHistoryForBaselines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(sharedHistory()) != sharedHistory().size()) {
        state.SkipWithError("the history cannot be written");
        return;
    }
    file.close();
    const QStringList header = historyHeader();
    const HistoryTable sample = HistoryTable::fromBytes(sharedHistory());
    QStringList job;
    for (int column = 0; column < header.size(); ++column)
        job << sample.field(Records - 2, column); // a finished one
    job[0] = QStringLiteral("2030-01-01T00:00:00+01:00");

    for (auto _ : state) {
        const BaselineFinder finder(HistoryTable::readFile(
            path, BaselineFinder::indexedColumns(MachineMatch::SameMachine)));
        const Baseline baseline = finder.find(header, job);
        if (!baseline.found) {
            state.SkipWithError("no baseline");
            break;
        }
        benchmark::DoNotOptimize(baseline);
    }
    state.counters["bytes"] = double(sharedHistory().size());
}

// The floor: the file's bytes read into memory, nothing else.
void readFileOnly(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.csv"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(sharedHistory()) != sharedHistory().size()) {
        state.SkipWithError("the history cannot be written");
        return;
    }
    out.close();
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the history cannot be read");
            break;
        }
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["bytes"] = double(sharedHistory().size());
}

BENCHMARK(readHistory)->ArgName("records")->Arg(Records)->Unit(benchmark::kMillisecond);
BENCHMARK(readFileOnly)->ArgName("records")->Arg(Records)->Unit(benchmark::kMillisecond);
BENCHMARK(readHistoryForBaselines)->ArgName("records")->Arg(Records)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
