// quillmark-batch: the jobs of a queue file run without a window, by the same run controller.
#include "batchhost.h"
#include "batchoptions.h"
#include "findgames.h"
#include "interruptwatch.h"
#include "queue/queuefile.h"
#include "queue/queuerows.h"
#include "queue/storedsettings.h"
#include "results/comparisonrow.h"
#include "results/historycolumns.h"
#include "results/historyreader.h"
#include "results/resultsfolder.h"
#include "results/resultshistory.h"
#include "results/tabletext.h"
#include "resultschartdialog.h"
#include "resultsreport.h"
#include "run/configwriter.h"
#include "run/runcontroller.h"
#include "run/runlock.h"
#include "run/runoptions.h"
#include "terminalowner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardItemModel>
#include <QTextStream>
#include <QTimer>

#include <memory>
#include <unistd.h>

namespace {

enum ExitCode
{
    AllFinished = 0,
    SomeFailed = 1,
    BadInput = 2,
    SlowerThanAllowed = 3, // wins over SomeFailed: a regression is not hidden by a failure
    Interrupted = 130,
};

bool writeFile(const QString &path, const QByteArray &bytes, QTextStream &err)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    err << "quillmark-batch: cannot write " << path << ": " << file.errorString() << '\n';
    return false;
}

// Another machine's history (or an older copy) to compare with; false, saying why, when it
// is missing, unreadable or no results history.
bool readBaselineFile(const QString &path, HistoryTable *table, QTextStream &err)
{
    if (!QFileInfo(path).isFile()) {
        err << "quillmark-batch: the baseline history " << path << " does not exist\n";
        return false;
    }
    QString error;
    *table = HistoryTable::readFile(path, &error);
    if (!error.isEmpty()) {
        err << "quillmark-batch: cannot read the baseline history " << path << ": " << error
            << '\n';
        return false;
    }
    if (table->column(historycolumn::status) < 0 || table->column(historycolumn::runFps) < 0 ||
        table->column(historycolumn::endedAt) < 0) {
        err << "quillmark-batch: " << path << " is not a results history (no "
            << historycolumn::status << ", " << historycolumn::runFps << " or "
            << historycolumn::endedAt << " column)\n";
        return false;
    }
    return true;
}

void printDryRun(const QueueFile &queue, QTextStream &out)
{
    for (int i = 0; i < queue.jobs.size(); ++i) {
        const BenchmarkJob &job = queue.jobs.at(i);
        out << "Job " << i + 1 << " of " << queue.jobs.size() << ": "
            << describeQueueJob(job).trimmed() << '\n';
        for (const QString &line : configLines(job))
            out << "    " << QString(line).replace(QLatin1Char('\n'), QStringLiteral("\n    "))
                << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const BatchOptions options = parseBatchOptions(arguments);

    // A chart needs the widgets; without a display they draw off screen.
    const bool widgets = !options.chartPath.isEmpty();
    if (widgets && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(widgets ? new QApplication(argc, argv)
                                                  : new QCoreApplication(argc, argv));
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (options.help) {
        out << batchHelpText();
        return AllFinished;
    }
    if (!options.error.isEmpty()) {
        err << "quillmark-batch: " << options.error << "\n\n"
            << batchHelpText().section('\n', 0, 1) << '\n';
        return BadInput;
    }

    if (options.findGames) {
        QSettings settings(QStringLiteral("varnok"), QStringLiteral("quillmark"));
        return findGamesCommand(settings, options.jsonPath, options.save, out, err);
    }

    QFile file(options.queuePath);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "quillmark-batch: cannot read " << options.queuePath << ": " << file.errorString()
            << '\n';
        return BadInput;
    }
    QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    const QueueFile queue =
        parseQueueFile(file.readAll(), options.queuePath, storedJobSettings(store));
    if (!queue.errors.isEmpty()) {
        for (const QString &error : queue.errors)
            err << error << '\n';
        err << "Nothing was run.\n";
        return BadInput;
    }
    HistoryTable baseline;
    if (!options.baselinePath.isEmpty() &&
        !readBaselineFile(options.baselinePath, &baseline, err)) {
        err << "Nothing was run.\n";
        return BadInput;
    }
    if (options.dryRun) {
        printDryRun(queue, out);
        return AllFinished;
    }
    if (queue.jobs.isEmpty()) {
        out << "The queue file holds no jobs.\n";
        return AllFinished;
    }

    // One run at a time on a machine: the watch would take another run's game for its own.
    RunLock lock;
    QString busy;
    if (!lock.take(&busy)) {
        err << "quillmark-batch: " << busy << '\n';
        return BadInput;
    }

    BatchHost host(options.tickMs,
                   options.launchWaitSeconds >= 0 ? options.launchWaitSeconds * 1000 : -1);
    Host::setCurrent(&host);

    QStandardItemModel jobs(0, 4);
    jobs.setHorizontalHeaderLabels({QStringLiteral("Settings"), QStringLiteral("Avg. FPS"),
                                    QStringLiteral("Runtime"), QStringLiteral("Status")});
    for (const BenchmarkJob &job : queue.jobs)
        jobs.appendRow(makeQueueRow(std::make_unique<BenchmarkJob>(job), describeQueueJob(job)));

    const GameRoots roots{queue.crysisPath.isEmpty()
                              ? store.value(QStringLiteral("crysisPath")).toString()
                              : queue.crysisPath,
                          queue.crysisWarheadPath.isEmpty()
                              ? store.value(QStringLiteral("crysisWarheadPath")).toString()
                              : queue.crysisWarheadPath};
    TerminalOwner owner(out, ::isatty(STDOUT_FILENO) == 1, &jobs, roots);
    ResultsHistory history(resultsHistoryPath());
    RunController controller(owner, &jobs, &history);
    // The watch, its retries and the launch environment, as the window's run options set them.
    controller.setOptions(readRunOptions(store));
    if (!options.baselinePath.isEmpty())
        controller.compareWith(std::move(baseline));

    bool interrupted = false;
    InterruptWatch interrupts;
    QObject::connect(&interrupts, &InterruptWatch::interrupted, &controller, [&] {
        interrupted = true;
        controller.abort();
    });
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &controller, [&] {
        controller.tick();
        if (controller.state() == RunState::Idle)
            app->quit();
    });

    controller.begin();
    if (controller.state() == RunState::Idle) { // refused: a game is running already
        Host::setCurrent(nullptr);
        return BadInput;
    }
    ticker.start(host.tickIntervalMs());
    app->exec();
    ticker.stop();
    owner.finishLine();

    out << '\n' << resultsreport::table(&jobs) << '\n';
    out << "Results history: " << QDir::toNativeSeparators(history.path()) << '\n';
    bool written = true;
    if (!options.jsonPath.isEmpty())
        written = writeFile(options.jsonPath, resultsreport::json(&jobs), err) && written;
    if (!options.csvPath.isEmpty())
        written = writeFile(options.csvPath, resultsreport::csv(&jobs), err) && written;
    if (!options.chartPath.isEmpty()) {
        ResultsChartDialog chart(finishedJobBars(&jobs));
        chart.resize(900, 120 + 40 * int(finishedJobBars(&jobs).size()));
        if (chart.saveImage(options.chartPath)) {
            out << "Chart: "
                << QDir::toNativeSeparators(QFileInfo(options.chartPath).absoluteFilePath())
                << '\n';
        } else {
            err << "quillmark-batch: cannot write the chart to " << options.chartPath << '\n';
            written = false;
        }
    }
    out.flush();
    Host::setCurrent(nullptr);

    if (interrupted)
        return Interrupted;
    if (options.failOnSlower >= 0) {
        QList<Comparison> comparisons;
        for (int row = 0; row < jobs.rowCount(); ++row)
            comparisons << rowComparison(jobs.index(row, FpsColumn));
        if (anySlowerThan(comparisons, options.failOnSlower)) {
            err << "quillmark-batch: a job is slower than its earlier run by more than "
                << options.failOnSlower << " %\n";
            err.flush();
            return SlowerThanAllowed;
        }
    }
    bool allFinished = true;
    for (int row = 0; row < jobs.rowCount(); ++row)
        allFinished = allFinished && jobForRow(&jobs, row)->status == StatusFinished;
    return allFinished && written ? AllFinished : SomeFailed;
}
