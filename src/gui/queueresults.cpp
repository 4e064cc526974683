#include "queueresults.h"

#include "capturedialog.h"
#include "dialogs.h"
#include "install/variantnames.h"
#include "os/atomicfile.h"
#include "plaintooltips.h"
#include "queue/jobdescription.h"
#include "queue/jobqueue.h"
#include "queue/queuefile.h"
#include "queue/storedsettings.h"
#include "report/htmlreport.h"
#include "report/labreport.h"
#include "results/framecapture.h"
#include "results/framestatsrow.h"
#include "results/frametimeexport.h"
#include "results/runstats.h"
#include "results/tabletext.h"
#include "results/variantcomparison.h"
#include "resultschartdialog.h"
#include "run/runoptions.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {

QAction *addAction(QMenu *menu, QTableView *view, const QString &text, const char *name)
{
    auto *action = new QAction(text, view);
    action->setObjectName(QLatin1String(name));
    menu->addAction(action);
    return action;
}

// The file of run n beside the chosen path: "frames.csv" gives "frames-run1.csv".
QString perRunPath(const QString &path, int run)
{
    const QFileInfo chosen(path);
    return chosen.dir().filePath(chosen.completeBaseName() + QStringLiteral("-run%1.").arg(run) +
                                 (chosen.suffix().isEmpty() ? QStringLiteral("csv")
                                                            : chosen.suffix()));
}

} // namespace

QueueResults::QueueResults(QWidget *parentWindow, QTableView *tableView, JobQueue &jobQueue,
                           const QString &historyFile, QSettings &settingsStore)
    : QObject(parentWindow), window(parentWindow), view(tableView), queue(jobQueue),
      historyPath(historyFile), store(settingsStore), menu(new QMenu(tableView))
{
    new PlainToolTips(view); // reasons and descriptions are never taken for markup
    QAction *copy = addAction(menu, view, tr("Copy"), "copyRowAction");
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(copy); // Ctrl+C while the table has the focus
    connect(copy, &QAction::triggered, this, &QueueResults::copySelectedRow);
    connect(addAction(menu, view, tr("Export results..."), "exportResultsAction"),
            &QAction::triggered, this, &QueueResults::exportResults);
    exportFrameTimesAction =
        addAction(menu, view, tr("Export frame times..."), "exportFrameTimesAction");
    connect(exportFrameTimesAction, &QAction::triggered, this, &QueueResults::exportFrameTimes);
    connect(addAction(menu, view, tr("Open frame-time log..."), "openFrameTimeLogAction"),
            &QAction::triggered, this, &QueueResults::openFrameTimeLog);
    connect(addAction(menu, view, tr("Export report..."), "exportReportAction"),
            &QAction::triggered, this, &QueueResults::exportReport);
    connect(addAction(menu, view, tr("Add machines..."), "addMachinesAction"), &QAction::triggered,
            this, &QueueResults::exportLabReport);
    connect(addAction(menu, view, tr("Chart..."), "chartAction"), &QAction::triggered, this,
            &QueueResults::showChart);
    connect(addAction(menu, view, tr("Open results folder"), "openResultsFolderAction"),
            &QAction::triggered, this, &QueueResults::openResultsFolder);
    connect(addAction(menu, view, tr("Compare variants..."), "compareVariantsAction"),
            &QAction::triggered, this, &QueueResults::showVariants);
    menu->addSeparator();
    connect(addAction(menu, view, tr("Save queue..."), "saveQueueAction"), &QAction::triggered,
            this, &QueueResults::saveQueue);
    connect(addAction(menu, view, tr("Load queue..."), "loadQueueAction"), &QAction::triggered,
            this, &QueueResults::loadQueue);

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &QueueResults::showMenu);
}

QAction *QueueResults::addMenuAction(const QString &text, const char *objectName)
{
    return addAction(menu, view, text, objectName);
}

void QueueResults::showVariants()
{
    const QList<VariantGroup> groups = compareVariants(queue.all());
    if (groups.isEmpty()) {
        Dialogs::current().showMessage(
            window, tr("No settings in the queue ran with two or more launch variants."),
            tr("\"Queue variants...\" queues the form's settings once for each way "
               "of starting chosen; the variants are compared once they finished."));
        return;
    }
    QStringList lines;
    for (const VariantGroup &group : groups) {
        lines << group.settings;
        for (const VariantResult &result : group.variants) {
            lines << (result.frameRates.isEmpty()
                          ? tr("  %1: no frame rates yet").arg(variantName(result.variant))
                          : tr("  %1: %2 fps over %3 runs (spread %4 %), %5")
                                .arg(variantName(result.variant), formatFps(result.mean))
                                .arg(result.frameRates.size())
                                .arg(QString::number(result.spreadPercent, 'f', 1),
                                     variantLine(group, result)));
        }
    }
    Dialogs::current().showMessage(window, tr("Launch variants side by side"),
                                   lines.join(QLatin1Char('\n')));
}

void QueueResults::showMenu(const QPoint &position)
{
    // Only a row with frame times has any to export.
    const int row = selectedRow();
    exportFrameTimesAction->setVisible(row >= 0 && queue.at(row).frameTimes.recorded());
    // popup() returns at once: the run's ticks go on while the menu is open.
    menu->popup(view->viewport()->mapToGlobal(position));
}

int QueueResults::selectedRow() const
{
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void QueueResults::copySelectedRow()
{
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(tabletext::rowAsTabText(queue, rows.first().row()));
}

// Writes a file the user chose in one piece; says so when it cannot ("The report could not
// be written to ...").
void QueueResults::saveFile(const QString &path, const QByteArray &bytes, const QString &what)
{
    QString why;
    if (!atomicfile::write(path, bytes, &why)) {
        Dialogs::current().showMessage(window, tr("The %1 could not be written to %2: %3")
                                                   .arg(what, QDir::toNativeSeparators(path), why));
    }
}

void QueueResults::exportResults()
{
    const QString path = Dialogs::current().chooseSaveFile(window, tr("Export results"),
                                                           QStringLiteral("quillmark-results.csv"));
    if (path.isEmpty())
        return;
    saveFile(path, tabletext::tableAsCsv(queue).toUtf8(), tr("results"));
}

void QueueResults::exportFrameTimes()
{
    const int row = selectedRow();
    if (row < 0 || !queue.at(row).frameTimes.recorded())
        return;
    const RecordedFrameTimes frameTimes = queue.at(row).frameTimes;
    if (!frameTimes.recorded())
        return;
    // The types in the order of the formats after Quillmark's own.
    const QStringList types{tr("Quillmark frame times (*.csv)"),
                            tr("MangoHud logs, one per run (*.csv)"),
                            tr("PresentMon CSVs, one per run (*.csv)"),
                            tr("CapFrameX capture (*.json)")};
    int type = 0;
    const QString path = Dialogs::current().chooseSaveFileOfType(
        window, tr("Export frame times"), QStringLiteral("quillmark-frametimes.csv"), types,
        &type);
    if (path.isEmpty())
        return;
    if (type <= 0) {
        saveFile(path, frameTimesCsv(frameTimes.timestamps, frameTimes.spans).toUtf8(),
                 tr("frame times"));
        return;
    }
    const QList<FrameTimeExportFile> files =
        frameTimeExport(queue.at(row), row + 1, FrameTimeFormat(type - 1), machineFacts());
    for (qsizetype run = 0; run < files.size(); ++run)
        saveFile(files.size() == 1 ? path : perRunPath(path, int(run + 1)), files.at(run).bytes,
                 tr("frame times"));
}

void QueueResults::openFrameTimeLog()
{
    const QString path = Dialogs::current().chooseOpenFile(
        window, tr("Open frame-time log"),
        tr("Frame-time captures (*.csv *.json);;All files (*)"));
    if (path.isEmpty())
        return;
    const FrameCapture capture = readFrameCapture(path);
    if (!capture.ok()) {
        Dialogs::current().showMessage(
            window, tr("%1 cannot be read as a frame-time log.").arg(QFileInfo(path).fileName()),
            capture.errorLine > 0 ? tr("Line %1: %2").arg(capture.errorLine).arg(capture.error)
                                  : capture.error);
        return;
    }
    auto *dialog = new CaptureDialog(path, capture, window);
    dialog->setObjectName(QStringLiteral("captureDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show(); // not modal: the run's ticks go on
}

void QueueResults::exportReport()
{
    const QString path = Dialogs::current().chooseSaveFile(window, tr("Export report"),
                                                           QStringLiteral("quillmark-report.html"));
    if (path.isEmpty())
        return;
    saveFile(path, htmlReport(reportOfQueue(queue, reportSetup())), tr("report"));
}

// A report that puts this machine's results history beside other machines' histories.
void QueueResults::exportLabReport()
{
    const QStringList others =
        Dialogs::current().chooseOpenFiles(window, tr("Add machines: their results histories"),
                                           tr("Results histories (*.csv);;All files (*)"));
    if (others.isEmpty())
        return;
    const QString path = Dialogs::current().chooseSaveFile(window, tr("Export lab report"),
                                                           QStringLiteral("quillmark-lab.html"));
    if (path.isEmpty())
        return;
    // This machine's own history, once it has one.
    const QStringList files =
        (QFileInfo::exists(historyPath) ? QStringList{historyPath} : QStringList()) + others;
    const LabReport report = labReportOfFiles(files);
    if (report.historiesRead == 0) {
        Dialogs::current().showMessage(
            window,
            tr("The lab report was not written: %1").arg(report.notes.join(QLatin1Char('\n'))),
            tr("Choose results histories (results.csv) that Quillmark wrote."));
        return;
    }
    saveFile(path, labReportHtml(report), tr("lab report"));
    // What was left out is in the page; said here too, so that it is not missed.
    if (!report.notes.isEmpty()) {
        Dialogs::current().showMessage(
            window, tr("The lab report leaves out:\n%1").arg(report.notes.join(QLatin1Char('\n'))),
            tr("The other machines' results are in the report."));
    }
}

// The launch set-up the runs of the table used: the options their run began with (before
// any run, those of the run options dialog).
ReportSetup QueueResults::reportSetup() const
{
    const RunOptions options = runOptions ? *runOptions : readRunOptions(store);
    return {options.launchThrough,
            environmentNames(options.environment),
            {options.launchOf(GameFolder::Crysis), options.launchOf(GameFolder::Warhead)}};
}

void QueueResults::showChart()
{
    auto *dialog =
        new ResultsChartDialog(finishedJobBars(queue), finishedJobFrameTimes(queue), window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void QueueResults::openResultsFolder()
{
    const QString folder = QFileInfo(historyPath).absolutePath();
    QDir().mkpath(folder); // before the first job ends there is nothing yet
    Dialogs::current().openFolder(folder);
}

void QueueResults::saveQueue()
{
    // The selected rows, or every row when none is selected.
    QList<int> rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty()) {
        for (int row = 0; row < queue.size(); ++row)
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    QList<BenchmarkJob> jobs;
    for (int row : std::as_const(rows))
        jobs << queue.at(row).job;
    const QString path = Dialogs::current().chooseSaveFile(window, tr("Save queue"),
                                                           QStringLiteral("quillmark-queue.json"));
    if (path.isEmpty())
        return;
    // A queue that runs until steady says so, so that the runner runs it the same way.
    const SteadyRule steady = readRunOptions(store).steady;
    saveFile(path,
             writeQueueFile(jobs, {},
                            steady.untilSteady ? std::optional<SteadyRule>(steady) : std::nullopt),
             tr("queue"));
}

void QueueResults::loadQueue()
{
    const QString path =
        Dialogs::current().chooseOpenFile(window, tr("Load queue"), tr("Queues (*.json)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Dialogs::current().showMessage(
            window, tr("The queue %1 could not be read: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    QueueFile read =
        parseQueueFile(file.readAll(), QDir::toNativeSeparators(path), storedJobSettings(store));
    if (read.errors.isEmpty())
        lookUpVariants(read, QDir::toNativeSeparators(path));
    if (!read.errors.isEmpty()) {
        Dialogs::current().showMessage(window, read.errors.join(QLatin1Char('\n')));
        return;
    }
    if (read.steady) {
        // The file says how its jobs run: the run options take it.
        RunOptions options = readRunOptions(store);
        options.steady = *read.steady;
        writeRunOptions(store, options);
        store.sync();
    }
    queue.appendJobs(queuedJobsOf(read.jobs));
}

void QueueResults::lookUpVariants(QueueFile &read, const QString &fileName) const
{
    if (std::any_of(read.jobs.begin(), read.jobs.end(),
                    [](const BenchmarkJob &job) { return !job.variant.startsWith.isEmpty(); })) {
        const FindResult found =
            findGames({QDir::homePath(), QProcessEnvironment::systemEnvironment()});
        for (const QString &error :
             variantnames::lookUp(read.jobs, found, foldersOver(read.folders, store)))
            read.errors << fileName + QStringLiteral(": ") + error;
    }
    for (const QString &problem : variantnames::problems(read.jobs, readRunOptions(store)))
        read.errors << fileName + QStringLiteral(": ") + problem;
}

void QueueResults::historyUnwritable(const QString &error)
{
    if (unwritableReported)
        return;
    unwritableReported = true;
    // Shown from the event loop, not from inside the run controller's step: a modal
    // message there would let ticks start the next job while this one is being ended.
    QTimer::singleShot(0, this, [this, error] {
        Dialogs::current().showMessage(
            window, tr("The results history cannot be written:\n%1\n\n"
                       "The benchmark goes on; its results are shown in the table "
                       "only.")
                        .arg(error));
    });
}
