// quillmark-batch: the jobs of a queue file run without a window, by the same run controller.
#include "batchhost.h"
#include "batchjournal.h"
#include "batchoptions.h"
#include "chartpicture.h"
#include "findgames.h"
#include "gamestarts.h"
#include "install/variantnames.h"
#include "interruptwatch.h"
#include "framecapturecommand.h"
#include "report/reportcapture.h"
#include "results/frametimestore.h"
#include "results/capturereport.h"
#include "labcommand.h"
#include "os/atomicfile.h"
#include "os/machinefacts.h"
#include "os/terminaltext.h"
#include "os/uilanguage.h"
#include "outputpaths.h"
#include "queue/jobdescription.h"
#include "queue/jobqueue.h"
#include "queue/queuefile.h"
#include "queue/storedsettings.h"
#include "report/resultschart.h"
#include "results/comparison.h"
#include "results/foreignhistory.h"
#include "results/historycolumns.h"
#include "results/historyreader.h"
#include "results/resultsfolder.h"
#include "results/resultshistory.h"
#include "results/tabletext.h"
#include "resultsreport.h"
#include "run/gamefiles.h"
#include "run/runcontroller.h"
#include "run/runlock.h"
#include "run/runoptions.h"
#include "terminalowner.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTextStream>
#include <QTimer>

#include <QScopeGuard>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

enum ExitCode
{
    AllFinished = 0,
    SomeFailed = 1,
    BadInput = 2,
    SlowerThanAllowed = 3, // wins over SomeFailed: a regression is not hidden by a failure
    // With --fail-on-slower, a finished job that could not be compared (no earlier run of its
    // settings): the gate checked nothing for it, which must not read as passed.
    NotCompared = 4,
    Interrupted = 130,
};

// The runner's last line when it refused its input.
QString nothingWasRun()
{
    return QCoreApplication::translate("Quillmark", "Nothing was run.");
}

bool writeFile(const QString &path, const QByteArray &bytes, QTextStream &err)
{
    QString why;
    if (atomicfile::write(path, bytes, &why))
        return true;
    err << "quillmark-batch: "
        << QCoreApplication::translate("Quillmark", "cannot write %1: %2")
                  .arg(QDir::toNativeSeparators(path), why) << '\n';
    return false;
}

// Another machine's history (or an older copy) to compare with; false, saying why, when it
// is missing, unreadable, no results history, or not readable whole: a comparison with half
// a history, or with figures that are no frame rates, would pass the gate on whatever was
// left out.
bool readBaselineFile(const QString &path, HistoryTable *table, QTextStream &err)
{
    if (!QFileInfo::exists(path)) {
        err << "quillmark-batch: "
            << QCoreApplication::translate("Quillmark", "the baseline history %1 does not exist")
                   .arg(path)
            << '\n';
        return false;
    }
    ForeignHistory history = readForeignHistory(
        path, {historycolumn::status, historycolumn::runFps, historycolumn::endedAt});
    if (!history.refusal.isEmpty()) {
        err << "quillmark-batch: "
            << QCoreApplication::translate("Quillmark", "cannot read the baseline history: %1")
                   .arg(history.refusal)
            << '\n';
        return false;
    }
    const QString unreadable = QStringLiteral("quillmark-batch: the baseline history %1 cannot be "
                                              "read whole: ")
                                   .arg(history.path);
    if (!history.problems.isEmpty()) {
        err << unreadable << oneLine(history.problems.first()) << "; mend or remove it\n";
        return false;
    }
    const int status = history.table.column(historycolumn::status);
    for (qsizetype record = 0; record < history.table.size(); ++record) {
        if (recordStatus(history.table, record, status) != StatusFinished)
            continue;
        if (const QString problem = figureProblem(history.table, record, false);
            !problem.isEmpty()) {
            err << unreadable << "line " << history.lineOf(record) << ": " << oneLine(problem)
                << "; mend or remove it\n";
            return false;
        }
    }
    *table = std::move(history.table);
    return true;
}

void printDryRun(const QueueFile &queue, QTextStream &out)
{
    for (int i = 0; i < queue.jobs.size(); ++i) {
        const BenchmarkJob &job = queue.jobs.at(i);
        out << "Job " << i + 1 << " of " << queue.jobs.size() << ": "
            << oneLine(describeJob(job).trimmed()) << '\n';
        for (const QString &line : configLines(job))
            out << "    " << oneLine(line) << '\n';
    }
}

// What the command line asks before any file is read: the help text, or why it cannot be
// used. Returns the exit code when the runner ends here.
std::optional<int> answerCommandLine(const BatchOptions &options, QTextStream &out,
                                     QTextStream &err)
{
    if (options.help) {
        out << batchHelpText();
        return AllFinished;
    }
    if (!options.error.isEmpty()) {
        err << "quillmark-batch: " << options.error << "\n\n"
            << batchHelpText().section('\n', 0, 1) << '\n';
        return BadInput;
    }
    return std::nullopt;
}

// Whether the chart is asked for as an SVG file; any other name gets a PNG picture.
bool svgChart(const QString &path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

// A PNG chart is drawn with the fonts of a GUI application; without a display it draws off
// screen.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv,
                                                  const BatchOptions &options)
{
    const bool drawn = !options.chartPath.isEmpty() && !svgChart(options.chartPath);
    if (drawn && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::unique_ptr<QCoreApplication>(drawn ? new QGuiApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
}

// The ways of starting the jobs' variants name, looked up among those the finder finds for
// their installations; false, naming each name that matches none and the names that do, and
// each variant that cannot run as it says (a wrapper on a game Steam starts).
bool lookUpVariants(QueueFile &queue, const QString &fileName, const QSettings &store,
                    QTextStream &err)
{
    const bool named =
        std::any_of(queue.jobs.begin(), queue.jobs.end(),
                    [](const BenchmarkJob &job) { return !job.variant.startsWith.isEmpty(); });
    QStringList errors;
    if (named) {
        const FindResult found =
            findGames({QDir::homePath(), QProcessEnvironment::systemEnvironment()});
        errors = variantnames::lookUp(queue.jobs, found, foldersOver(queue.folders, store));
    }
    errors += variantnames::problems(queue.jobs, readRunOptions(store));
    for (const QString &error : errors)
        err << oneLine(QStringLiteral("%1: %2").arg(fileName, error)) << '\n';
    return errors.isEmpty();
}

// The queue file's jobs over the stored settings (and its bytes, which its journal is
// checked against), and the --baseline history; false, having said why, when either cannot
// be used.
bool readInputs(const BatchOptions &options, const QSettings &store, QueueFile *queue,
                QByteArray *queueBytes, HistoryTable *baseline, QTextStream &err)
{
    QFile file(options.queuePath);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "quillmark-batch: "
            << QCoreApplication::translate("Quillmark", "cannot read %1: %2")
                   .arg(QDir::toNativeSeparators(options.queuePath), file.errorString())
            << '\n';
        return false;
    }
    *queueBytes = file.readAll();
    *queue = parseQueueFile(*queueBytes, options.queuePath, storedJobSettings(store),
                            options.maxJobs, options.rounds);
    if (!queue->errors.isEmpty()) {
        for (const QString &error : std::as_const(queue->errors))
            err << oneLine(error) << '\n';
        if (queue->overLimit)
            err << "quillmark-batch: "
                << QCoreApplication::translate("Quillmark", "--max-jobs N allows more jobs.")
                << '\n';
        err << nothingWasRun() << '\n';
        return false;
    }
    if (!lookUpVariants(*queue, options.queuePath, store, err)) {
        err << nothingWasRun() << '\n';
        return false;
    }
    if (!options.baselinePath.isEmpty() && !readBaselineFile(options.baselinePath, baseline, err)) {
        err << nothingWasRun() << '\n';
        return false;
    }
    return true;
}

// The queue file's jobs, or with --resume the rows its journal kept.
void fillQueue(JobQueue &jobs, const QueueFile &queue, const BatchOptions &options,
               const BatchJournalStart &journal)
{
    if (options.resume) {
        restoreJournalRows(jobs, journal.rows);
        return;
    }
    jobs.appendJobs(queuedJobsOf(queue.jobs));
}

// The journal of an earlier run of the queue file, said and checked; false when --resume
// has nothing to continue.
bool startJournal(const BatchOptions &options, const QByteArray &queueBytes, const QueueFile &queue,
                  BatchJournalStart *journal, QTextStream &err)
{
    *journal = startBatchJournal(options.queuePath, queueBytes, queue.jobs, options.resume);
    if (!journal->message.isEmpty())
        err << "quillmark-batch: " << visible(journal->message) << '\n';
    if (!journal->ok)
        err << nothingWasRun() << '\n';
    err.flush();
    return journal->ok;
}

// The queue file's directories, or the stored ones where it gives none.
GameRoots gameRoots(const QueueFile &queue, const QSettings &store)
{
    return foldersOver(queue.folders, store);
}

struct RunEnd
{
    bool refused = false; // a game was running already: nothing ran
    bool interrupted = false;
    QString historyPath;
    RunOptions options; // the run's own, for its report
};

// How the run's jobs run until steady: the command line's flags over the queue file's keys
// over the run options.
SteadyRule steadyRuleFor(const SteadyRule &stored, const std::optional<SteadyRule> &fromFile,
                         const BatchOptions &options)
{
    SteadyRule rule = fromFile.value_or(stored);
    if (options.untilSteady)
        rule.untilSteady = true;
    if (options.steadyPercent > 0)
        rule.thresholdPercent = options.steadyPercent;
    if (options.maxRuns > 0)
        rule.maxRuns = options.maxRuns;
    return rule;
}

// Runs the jobs to the end with the window's run controller, ticking it from the event loop;
// Ctrl+C or SIGTERM aborts the running job.
RunEnd runJobs(QCoreApplication &app, const BatchOptions &options, const QSettings &store,
               const QueueFile &queue, JobQueue &jobs, HistoryTable baseline,
               const JournalTarget &journal, QTextStream &out)
{
    TerminalOwner owner(out, ::isatty(STDOUT_FILENO) == 1, jobs, gameRoots(queue, store));
    ResultsHistory history(resultsHistoryPath());
    RunController controller(owner, jobs, &history);
    controller.setJournal(journal);
    // The watch, its retries and the launch environment, as the window's run options set them.
    RunOptions runOptions = readRunOptions(store);
    runOptions.leaveOutWarmUp = runOptions.leaveOutWarmUp || options.leaveOutWarmUp;
    runOptions.steady = steadyRuleFor(runOptions.steady, queue.steady, options);
    controller.setOptions(runOptions);
    if (!options.baselinePath.isEmpty())
        controller.compareWith(std::move(baseline));

    RunEnd end;
    end.historyPath = history.path();
    end.options = runOptions;
    InterruptWatch interrupts;
    QObject::connect(&interrupts, &InterruptWatch::interrupted, &controller, [&] {
        end.interrupted = true;
        controller.abort();
    });
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &controller, [&] {
        controller.tick();
        if (controller.state() == RunState::Idle)
            app.quit();
    });
    controller.begin();
    if (controller.state() == RunState::Idle) { // refused: a game is running already
        end.refused = true;
        return end;
    }
    ticker.start(Host::current().tickIntervalMs());
    app.exec();
    ticker.stop();
    owner.finishLine();
    return end;
}

bool writeChart(const QString &path, const JobQueue &jobs, QTextStream &out, QTextStream &err)
{
    const QString svg = resultsChartSvg(finishedJobBars(jobs));
    if (!writeFile(path, svgChart(path) ? svg.toUtf8() : chartPng(svg), err))
        return false;
    out << QCoreApplication::translate("Quillmark", "Chart: %1")
               .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))
        << '\n';
    return true;
}

// The captures --add-frame-times names, for the report; one that cannot be read is named on
// err, and in the report with its reason.
QList<ReportJob> reportCaptures(const QStringList &paths, QTextStream &err)
{
    QList<ReportJob> captures;
    for (const QString &path : paths) {
        const FrameCapture capture = readFrameCapture(path);
        if (!capture.ok())
            err << "quillmark-batch: " << captureSummary(QDir::toNativeSeparators(path), capture);
        captures << reportCapture(QFileInfo(path).fileName(), capture);
    }
    return captures;
}

// The results table on the terminal and the files the options ask for; false when a file
// could not be written.
bool reportResults(const BatchOptions &options, const JobQueue &jobs, const RunEnd &end,
                   QTextStream &out, QTextStream &err)
{
    const QString &historyPath = end.historyPath;
    out << '\n' << visible(resultsreport::table(jobs));
    out << visible(resultsreport::variantsTable(jobs)) << '\n';
    out << QCoreApplication::translate("Quillmark", "Results history: %1")
               .arg(QDir::toNativeSeparators(historyPath))
        << '\n';
    if (const QString kept = frametimestore::folderOf(historyPath); QFileInfo::exists(kept))
        out << QCoreApplication::translate("Quillmark", "Frame-time files kept: %1 MB in %2")
                   .arg(QString::number(double(frametimestore::bytesUsed(historyPath)) / 1e6,
                                        'f', 1),
                        QDir::toNativeSeparators(kept))
            << '\n';
    bool written = true;
    if (!options.jsonPath.isEmpty())
        written = writeFile(options.jsonPath, resultsreport::json(jobs), err) && written;
    if (!options.csvPath.isEmpty())
        written = writeFile(options.csvPath, resultsreport::csv(jobs), err) && written;
    if (!options.reportPath.isEmpty())
        written = writeFile(options.reportPath,
                            resultsreport::html(jobs, end.options,
                                                reportCaptures(options.addFrameTimes, err)),
                            err) &&
                  written;
    if (!options.chartPath.isEmpty())
        written = writeChart(options.chartPath, jobs, out, err) && written;
    if (!options.sensorsPath.isEmpty())
        written =
            writeFile(options.sensorsPath, resultsreport::sensorSamples(jobs), err) && written;
    if (!options.frameTimesDir.isEmpty())
        written = writeJobFrameTimes(options.frameTimesDir, options.frameTimesFormat, jobs, out,
                                     err) &&
                  written;
    out.flush();
    return written;
}

// The finished jobs the gate could not compare, each named on err with where its earlier run
// was looked for; their number.
int namedUncompared(const BatchOptions &options, const JobQueue &jobs, const QString &historyPath,
                    QTextStream &err)
{
    const QString lookedIn =
        QFileInfo(options.baselinePath.isEmpty() ? historyPath : options.baselinePath).fileName();
    int count = 0;
    for (const QueuedJob &job : jobs.all()) {
        if (job.job.status != StatusFinished || job.comparison.valid)
            continue;
        err << "quillmark-batch: "
            << QCoreApplication::translate(
                   "Quillmark", "not compared: %1: no earlier run of these settings in %2")
                   .arg(oneLine(job.description.trimmed()), lookedIn)
            << '\n';
        ++count;
    }
    return count;
}

int exitCode(const BatchOptions &options, const JobQueue &jobs, bool written,
             const QString &historyPath, QTextStream &err)
{
    bool uncompared = false;
    if (options.failOnSlower >= 0) {
        QList<Comparison> comparisons;
        for (const QueuedJob &job : jobs.all())
            comparisons << job.comparison;
        uncompared = namedUncompared(options, jobs, historyPath, err) > 0;
        if (anySlowerThan(comparisons, options.failOnSlower)) {
            err << "quillmark-batch: "
                << QCoreApplication::translate(
                       "Quillmark", "a job is slower than its earlier run by more than %1 %")
                       .arg(options.failOnSlower)
                << '\n';
            err.flush();
            return SlowerThanAllowed;
        }
    }
    bool allFinished = true;
    for (const QueuedJob &job : jobs.all())
        allFinished = allFinished && job.job.status == StatusFinished;
    if (!allFinished || !written)
        return SomeFailed;
    if (uncompared) {
        err << "quillmark-batch: "
            << QCoreApplication::translate("Quillmark",
                                           "--fail-on-slower could not check every job")
            << '\n';
        err.flush();
        return NotCompared;
    }
    return AllFinished;
}

// Refuses an output file that is one of the run's inputs, before anything runs; whether it did.
bool refusedOutputOverInput(const BatchOptions &options, QTextStream &err)
{
    const QString clash = outputOverInput(
        {{QStringLiteral("--report"), options.reportPath},
         {QStringLiteral("--json"), options.jsonPath},
         {QStringLiteral("--csv"), options.csvPath},
         {QStringLiteral("--sensors"), options.sensorsPath},
         {QStringLiteral("--chart"), options.chartPath}},
        {{QStringLiteral("the queue file"), options.queuePath},
         {QStringLiteral("the baseline history given to --baseline"), options.baselinePath},
         {QStringLiteral("this machine's results history"), resultsHistoryPath()}});
    if (clash.isEmpty())
        return false;
    err << "quillmark-batch: " << clash << '\n' << nothingWasRun() << '\n';
    return true;
}

// The inputs read and checked, the games' start lines printed; an exit code when the run ends
// here (bad input, a dry run, an empty queue).
std::optional<int> readAndCheck(const BatchOptions &options, const QSettings &store,
                                QueueFile *queue, QByteArray *queueBytes, HistoryTable *baseline,
                                QTextStream &out, QTextStream &err)
{
    if (!readInputs(options, store, queue, queueBytes, baseline, err))
        return BadInput;
    if (const QString bad = storedBadEnvironmentLine(store); !bad.isNull()) {
        err << "quillmark-batch: the environment line \"" << oneLine(bad)
            << "\" of the run options is not NAME=value; mend it in Quillmark's \"Run "
               "options...\"\nNothing was run.\n";
        return BadInput;
    }
    // Which program each game's jobs will start, from which folder, before anything runs.
    for (const QString &line : gameStartLines(*queue, store, readRunOptions(store)))
        out << oneLine(line) << '\n';
    if (options.dryRun) {
        printDryRun(*queue, out);
        return AllFinished;
    }
    if (queue->jobs.isEmpty()) {
        out << QCoreApplication::translate("Quillmark", "The queue file holds no jobs.") << '\n';
        return AllFinished;
    }
    return std::nullopt;
}

// Runs the queue file's jobs, writes what the options ask for and gives the exit code.
int runQueueFile(QCoreApplication &app, const BatchOptions &options, QTextStream &out,
                 QTextStream &err)
{
    const std::unique_ptr<QSettings> settingsStore = openSettingsStore();
    const QSettings &store = *settingsStore;
    QueueFile queue;
    HistoryTable baseline;
    QByteArray queueBytes;
    if (const std::optional<int> code =
            readAndCheck(options, store, &queue, &queueBytes, &baseline, out, err))
        return *code;

    // One run at a time on a machine: the watch would take another run's game for its own.
    RunLock lock;
    QString busy;
    if (!lock.take(&busy)) {
        err << "quillmark-batch: " << busy << '\n';
        return BadInput;
    }
    BatchJournalStart journal;
    if (!startJournal(options, queueBytes, queue, &journal, err))
        return BadInput;

    BatchHost host(options.tickMs,
                   options.launchWaitSeconds >= 0 ? options.launchWaitSeconds * 1000 : -1);
    Host::setCurrent(&host);
    const auto restoreHost = qScopeGuard([] { Host::setCurrent(nullptr); });

    if (!options.machineName.isEmpty())
        setMachineName(options.machineName);
    JobQueue jobs;
    fillQueue(jobs, queue, options, journal);
    const RunEnd end =
        runJobs(app, options, store, queue, jobs, std::move(baseline), journal.target, out);
    if (end.refused)
        return BadInput;
    const bool written = reportResults(options, jobs, end, out, err);
    return end.interrupted ? Interrupted : exitCode(options, jobs, written, end.historyPath, err);
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const BatchOptions options = parseBatchOptions(arguments);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv, options);
    installTranslations(*app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (const std::optional<int> code = answerCommandLine(options, out, err))
        return *code;
    if (!options.readFrameTimes.isEmpty())
        return readFrameTimesCommand(options.readFrameTimes, options.jsonPath, out, err);
    if (!options.historyPaths.isEmpty())
        return labReportCommand(options.historyPaths, options.reportPath, out, err);
    if (options.findGames)
        return findGamesCommand(*openSettingsStore(), options.jsonPath, options.save, out, err);
    if (refusedOutputOverInput(options, err))
        return BadInput;
    return runQueueFile(*app, options, out, err);
}
