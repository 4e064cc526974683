// The queue table's context menu and the "Avg. FPS" tooltip, on a window whose rows are
// given their results by the test: copy, export, chart and the results folder.
#include "commalocale.h"
#include "csvreader.h"
#include "fakedialogs.h"
#include "fakehost.h"
#include "guitestmain.h"
#include "jobfields.h"
#include "labhistories.h"
#include "mainwindow.h"
#include "plaintooltips.h"
#include "queue/jobqueue.h"
#include "results/comparison.h"
#include "results/meanruns.h"
#include "capturedialog.h"
#include "frametimeplot.h"
#include "results/framecapture.h"
#include "results/mangohudlog.h"
#include "resultschartdialog.h"
#include "run/runlock.h"
#include "run/runoptions.h"
#include "testenvironment.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QClipboard>
#include <QHelpEvent>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QToolTip>
#include <clocale>
#include <memory>

namespace {

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestQueueMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeHost> host;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir dir;

    QTableView *view() { return window->findChild<QTableView *>(QStringLiteral("queueView")); }
    QAbstractItemModel *model() { return view()->model(); }
    JobQueue &queue() { return *window->findChild<JobQueue *>(); }
    QString cell(int row, int column) { return model()->index(row, column).data().toString(); }
    QString tooltip(int row, int column)
    {
        return model()->index(row, column).data(Qt::ToolTipRole).toString();
    }
    QAction *action(const char *name) { return view()->findChild<QAction *>(QLatin1String(name)); }
    QStringList rowTexts(int row)
    {
        QStringList texts;
        for (int column = 0; column < 4; ++column)
            texts << cell(row, column);
        return texts + comparisonColumnTexts(queue().at(row).comparison);
    }

    // A row as a run leaves it: its results and its status.
    void setRow(int row, const QString &fps, const QString &runtime, JobStatus status,
                const QString &reason = {})
    {
        queue().change(row, [&](QueuedJob &job) {
            const auto values = [](const QString &text) {
                return text == QLatin1String("-") ? QStringList()
                                                  : text.split(QStringLiteral(", "));
            };
            job.results = runResultsOf(values(fps), values(runtime));
            job.job.status = status;
            const bool finished = status == StatusFinished;
            job.attempts = {{finished ? JobOutcome::Finished : JobOutcome::Failed,
                             finished ? EndReason::Ran : EndReason::Aborted, reason, job.results}};
        });
    }

    // Five rows: three finished (two of them with the same settings), one failed, one queued.
    void fillQueue()
    {
        for (int i = 0; i < 5; ++i)
            window->findChild<QPushButton *>(QStringLiteral("addToQueue"))->click();
        queue().change(0, [](QueuedJob &job) {
            job.description = QStringLiteral("Crysis - H:H 1920x1200, \"wide\" No AA");
        });
        setRow(0, QStringLiteral("48.54, 48.84, 48.89"), QStringLiteral("41.20s, 40.95s, 40.91s"),
               StatusFinished);
        setRow(1, QStringLiteral("61.20"), QStringLiteral("32.68s"), StatusFinished);
        setRow(2, QStringLiteral("-"), QStringLiteral("-"), StatusFailed,
               QStringLiteral("Aborted"));
        setRow(3, QStringLiteral("55.10, 57.30"), QStringLiteral("36.30s, 34.90s"), StatusFinished);
        // Row 3 ran before, faster.
        JobComparison compared;
        compared.baseline.found = true;
        compared.baseline.endedAt = QStringLiteral("2026-12-14T21:14:03+01:00");
        compared.baseline.frameRates = {58.0, 58.4};
        compared.comparison = compareRuns(compared.baseline.frameRates, {55.10, 57.30});
        queue().change(3, [&](QueuedJob &job) {
            job.comparison = compared.comparison;
            job.comparisonText = comparisonTooltip(compared);
        });
    }

private slots:
    void init()
    {
        host = std::make_unique<FakeHost>();
        dialogs = std::make_unique<FakeDialogs>();
        window = std::make_unique<MainWindow>();
        fillQueue();
    }
    void cleanup()
    {
        window.reset();
        dialogs.reset();
        host.reset();
    }

    void menuOffersItsCommands()
    {
        QCOMPARE(view()->contextMenuPolicy(), Qt::CustomContextMenu);
        emit view()->customContextMenuRequested(QPoint(10, 10));
        QMenu *menu = view()->findChild<QMenu *>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList texts;
        for (const QAction *item : menu->actions()) {
            if (item->isVisible())
                texts << item->text();
        }
        QCOMPARE(texts,
                 QStringList({"Copy", "Export results...", "Open frame-time log...",
                              "Export report...", "Add machines...",
                              "Chart...", "Open results folder", "Compare variants...", "",
                              "Save queue...", "Load queue...", "Queue variants..."}));
        // Only a row with frame times offers them.
        QVERIFY(action("exportFrameTimesAction"));
        QVERIFY(!action("exportFrameTimesAction")->isVisible());
        QCOMPARE(action("copyRowAction")->shortcut(), QKeySequence(QKeySequence::Copy));
        menu->hide();
    }

    // "Export frame times..." in each format the save dialog offers: Quillmark's one CSV, a
    // MangoHud log and a PresentMon CSV per run beside the name chosen, one CapFrameX capture.
    void frameTimesExportedInEachFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("format");
        QTest::newRow("Quillmark") << 0 << QStringList{"frames.csv"} << int(CaptureFormat::Quillmark);
        QTest::newRow("MangoHud") << 1 << QStringList{"frames-run1.csv", "frames-run2.csv"}
                                  << int(CaptureFormat::MangoHud);
        QTest::newRow("PresentMon") << 2 << QStringList{"frames-run1.csv", "frames-run2.csv"}
                                    << int(CaptureFormat::PresentMon);
        QTest::newRow("CapFrameX") << 3 << QStringList{"frames.json"} << int(CaptureFormat::CapFrameX);
    }
    void frameTimesExportedInEachFormat()
    {
        QFETCH(int, type);
        QFETCH(QStringList, files);
        QFETCH(int, format);
        queue().change(0, [](QueuedJob &job) {
            for (int i = 0; i < 400; ++i)
                job.frameTimes.timestamps << 1'000'000'000LL + i * 16'000'000LL;
            job.frameTimes.spans = {{1'000'000'000LL, 1'000'000'000LL + 199 * 16'000'000LL},
                                    {1'000'000'000LL + 200 * 16'000'000LL,
                                     1'000'000'000LL + 399 * 16'000'000LL}};
        });
        view()->selectRow(0);
        const QString folder = dir.filePath(QStringLiteral("export-%1").arg(type));
        QVERIFY(QDir().mkpath(folder));
        dialogs->saveAnswers << QDir(folder).filePath(files.first().endsWith(".json")
                                                          ? QStringLiteral("frames.json")
                                                          : QStringLiteral("frames.csv"));
        dialogs->saveTypeAnswers << type;
        action("exportFrameTimesAction")->trigger();
        QCOMPARE(dialogs->typesShown.size(), 1);
        QCOMPARE(dialogs->typesShown.first().size(), 4);
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), files);
        int runs = 0;
        for (const QString &name : files) {
            const FrameCapture capture = readFrameCapture(QDir(folder).filePath(name));
            QVERIFY2(capture.ok(), qPrintable(capture.error));
            QCOMPARE(int(capture.format), format);
            for (const CaptureRun &run : capture.runs)
                QCOMPARE(run.frameTimesMs, QList<double>(199, 16.0));
            runs += int(capture.runs.size());
        }
        QCOMPARE(runs, 2);
    }

    // "Open frame-time log...": a capture's figures and plot in a window of their own, a file
    // that is none named with its line and reason.
    void frameTimeLogOpensWithItsFigures()
    {
        const QString log = dir.filePath(QStringLiteral("game_2027-01-05_04-00-00.csv"));
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(mangoHudLog(QList<double>(300, 20.0), MangoHudSystem()));
        file.close();
        dialogs->openAnswers << log;
        action("openFrameTimeLogAction")->trigger();
        auto *shown = window->findChild<CaptureDialog *>(QStringLiteral("captureDialog"));
        QVERIFY(shown);
        QVERIFY2(shown->figuresText().contains(QStringLiteral("MangoHud 0.8.2 or later")) &&
                     shown->figuresText().contains(QStringLiteral("Run 1: 300 frames, 6.00 s, "
                                                                  "mean 50.00 FPS")) &&
                     shown->figuresText().contains(QStringLiteral("MangoHud: 1 % low 50.00")),
                 qPrintable(shown->figuresText()));
        QVERIFY(shown->frameTimePlot()->findChild<QChartView *>()->chart()->series().size() >= 1);
        shown->close();

        const QString notALog = dir.filePath(QStringLiteral("notes.csv"));
        QFile notes(notALog);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("os,cpu,gpu,ram,kernel,driver,cpuscheduler\nDebian,,,,,,\nfps,cpu_load\n60,3\n");
        notes.close();
        dialogs->openAnswers << notALog;
        action("openFrameTimeLogAction")->trigger();
        QCOMPARE(dialogs->messages.last(), QStringLiteral("notes.csv cannot be read as a frame-time log."));
        QVERIFY2(dialogs->informativeTexts.last().startsWith(QStringLiteral("Line 3: ")),
                 qPrintable(dialogs->informativeTexts.last()));
    }

    // A reason that looks like markup is shown as it is, not rendered.
    void tooltipsAreShownAsPlainText()
    {
        const QString reason = QStringLiteral("<b>No result</b> in <a href=\"x\">log</a>\nline 2");
        queue().change(2, [&](QueuedJob &job) { job.attempts.first().text = reason; });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QRect cell = view()->visualRect(model()->index(2, StatusColumn));
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        view()->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(view()->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), PlainToolTips::shownAsIs(reason));
        QVERIFY(QToolTip::text().contains(QStringLiteral("&lt;b&gt;No result&lt;/b&gt;")));
        QToolTip::hideText();
    }

    void savedQueueLoadsBackAsTheSameJobs()
    {
        queue().change(3, [](QueuedJob &job) {
            job.job.antialias = 4;
            job.job.dxLevel = DirectXLevel::DX9;
            job.job.sysSpecWater = 0;
        });
        queue().change(1, [](QueuedJob &job) { job.job.demoLoops = 7; });
        const QString selected = dir.filePath(QStringLiteral("selected.json"));
        const QString all = dir.filePath(QStringLiteral("all.json"));

        view()->selectionModel()->select(model()->index(1, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view()->selectionModel()->select(model()->index(3, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialogs->setNextSaveFile(selected);
        action("saveQueueAction")->trigger();
        view()->clearSelection();
        dialogs->setNextSaveFile(all);
        action("saveQueueAction")->trigger();

        dialogs->setNextOpenFile(selected);
        action("loadQueueAction")->trigger();
        QCOMPARE(model()->rowCount(), 7);
        dialogs->setNextOpenFile(all);
        action("loadQueueAction")->trigger();
        QCOMPARE(model()->rowCount(), 12);
        QVERIFY(dialogs->messages.isEmpty());

        // Loaded rows are "Queued" rows with the saved jobs and the window's descriptions.
        const QList<int> expected{1, 3, 0, 1, 2, 3, 4};
        for (int i = 0; i < expected.size(); ++i) {
            BenchmarkJob original = queue().at(expected.at(i)).job;
            original.status = StatusQueued;
            QCOMPARE(jobFields(queue().at(5 + i).job), jobFields(original));
            QCOMPARE(cell(5 + i, StatusColumn), QStringLiteral("Queued"));
            QCOMPARE(cell(5 + i, FpsColumn), QStringLiteral("-"));
        }
        QCOMPARE(cell(6, 0),
                 cell(4, 0)
                     .replace(QStringLiteral(" H:H:H:H:H:H:H:H:H:H"),
                              QStringLiteral(" H:H:H:H:H:H:H:H:H:L"))
                     .replace(QStringLiteral("No AA DX 10"), QStringLiteral("8xQ DX 9")));
    }

    void badQueueFileIsShownAndNothingLoaded()
    {
        const QString path = dir.filePath(QStringLiteral("bad.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"jobs": [{"antialias": "3x"}]})");
        file.close();
        dialogs->setNextOpenFile(path);
        action("loadQueueAction")->trigger();
        QCOMPARE(model()->rowCount(), 5);
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY(
            dialogs->messages.first().startsWith(QDir::toNativeSeparators(path) +
                                                 QStringLiteral(": job 1: \"antialias\"")));

        dialogs->setNextOpenFile(QString()); // cancelled
        action("loadQueueAction")->trigger();
        QCOMPARE(model()->rowCount(), 5);
    }

    // Counted before it is built: the message names the count and the lists, no row is added.
    void oversizedQueueIsRefusedWithItsCount()
    {
        const QString path = dir.filePath(QStringLiteral("huge.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"jobs": [{"sys_spec_Texture": [0, 1, 2, 3], "sys_spec_Water": [0, 1, 2, 3],
                                 "demoloops": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
                                 "timeofday": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13],
                                 "r_width": [640, 800, 1024, 1280, 1600, 1920]}]})");
        file.close();
        dialogs->setNextOpenFile(path);
        action("loadQueueAction")->trigger();
        QCOMPARE(model()->rowCount(), 5);
        const QString shown = QDir::toNativeSeparators(path);
        QCOMPARE(dialogs->messages,
                 QStringList{shown +
                             ": the file would make 13440 jobs, more than the limit of "
                             "10000\n" +
                             shown +
                             ": job 1: 13440 jobs from the lists of \"sys_spec_Texture\" "
                             "(4) x \"sys_spec_Water\" (4) x \"demoloops\" (10) x "
                             "\"timeofday\" (14) x \"r_width\" (6)"});
    }

    void beginIsRefusedWhileAnotherRunHoldsTheLock()
    {
        auto *begin = window->findChild<QPushButton *>(QStringLiteral("launchBenchmark"));
        {
            RunLock other; // another runner's run
            QString why;
            QVERIFY(other.take(&why));
            begin->click();
            QCOMPARE(dialogs->messages.size(), 1);
            QVERIFY(dialogs->messages.first().startsWith(
                QStringLiteral("Another benchmark run is in progress")));
            QVERIFY(dialogs->captions.isEmpty()); // the run did not begin
            QCOMPARE(cell(4, StatusColumn), QStringLiteral("Queued"));
        }

        // Without the other run, the window's run holds the lock until it has ended. Here
        // it ends at the next tick, as no game directory is given.
        begin->click();
        QCOMPARE(dialogs->captions.size(), 1);
        RunLock second;
        QString why;
        QVERIFY(!second.take(&why));
        QVERIFY(QMetaObject::invokeMethod(window.get(), "crysisCheckTimerUpdate"));
        QVERIFY(second.take(&why));
    }

    void copyGivesTheSelectedRowAsTheTableShowsIt()
    {
        QGuiApplication::clipboard()->clear();
        action("copyRowAction")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString()); // nothing selected

        for (int row : {0, 3}) {
            view()->selectRow(row);
            action("copyRowAction")->trigger();
            const QString copied = QGuiApplication::clipboard()->text();
            QVERIFY(copied.endsWith(QLatin1Char('\n')));
            QCOMPARE(copied.chopped(1).split(QLatin1Char('\t')).size(), 7);
        }
        // The description holds a quote, which spreadsheets read as quoted text.
        view()->selectRow(0);
        action("copyRowAction")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("\"Crysis - H:H 1920x1200, \"\"wide\"\" No AA\"\t48.54, 48.84, "
                                "48.89\t41.20s, 40.95s, 40.91s\tFinished\t\t\t\n"));
        view()->selectRow(3);
        action("copyRowAction")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 rowTexts(3).join(QLatin1Char('\t')) + QLatin1Char('\n'));
        QCOMPARE(rowTexts(3).mid(4), QStringList({"58.20", "-3.4 %", "slower"}));
    }

    void ctrlCInTheTableCopiesTheRow()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        view()->setFocus();
        QTRY_VERIFY(view()->hasFocus());
        view()->selectRow(1);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 rowTexts(1).join(QLatin1Char('\t')) + QLatin1Char('\n'));
    }

    void exportWritesEveryRowExactly()
    {
        const QString path = dir.filePath(QStringLiteral("export.csv"));
        dialogs->saveAnswers << path;
        action("exportResultsAction")->trigger();
        QCOMPARE(dialogs->saveCaptions, QStringList({"Export results"}));
        QCOMPARE(dialogs->suggestedNames, QStringList({"quillmark-results.csv"}));

        bool ok = false;
        const QList<QStringList> records = csvreader::read(fileText(path), &ok);
        QVERIFY(ok);
        QCOMPARE(records.size(), 6);
        QCOMPARE(records.first(), QStringList({"Settings", "Avg. FPS", "Runtime", "Status",
                                               "Before FPS", "Change", "Verdict"}));
        for (int row = 0; row < 5; ++row)
            QCOMPARE(records.at(row + 1), rowTexts(row));

        // Cancelled: nothing written, nothing said.
        QFile::remove(path);
        action("exportResultsAction")->trigger();
        QVERIFY(!QFile::exists(path));
        QVERIFY(dialogs->messages.isEmpty());

        // A target that cannot be written is reported.
        dialogs->saveAnswers << dir.filePath(QStringLiteral("no/such/folder/export.csv"));
        action("exportResultsAction")->trigger();
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY(dialogs->messages.first().startsWith(QStringLiteral("The results could not be "
                                                                    "written to ")));
    }

    // "Export report...": the table's jobs as the page shows them, with the run options'
    // launch set-up (names only), and the queue file of the same jobs; cancel and an
    // unwritable target as for the other exports.
    void exportReportWritesTheTable()
    {
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            RunOptions options;
            options.launchThrough = QStringLiteral("gamemoderun");
            options.environment = {QStringLiteral("DXVK_HUD=fps"), QStringLiteral("TOKEN=s3cret")};
            writeRunOptions(store, options);
        }
        const QString path = dir.filePath(QStringLiteral("report.html"));
        dialogs->saveAnswers << path;
        action("exportReportAction")->trigger();
        QCOMPARE(dialogs->saveCaptions, QStringList({"Export report"}));
        QCOMPARE(dialogs->suggestedNames, QStringList({"quillmark-report.html"}));
        const QString html = fileText(path);
        QVERIFY(html.startsWith(QLatin1String("<!DOCTYPE html>")));
        QVERIFY(html.contains(QLatin1String("Crysis - H:H 1920x1200, &quot;wide&quot; No AA")));
        QVERIFY(html.contains(QLatin1String("<td class=\"num\">48.76</td>"))); // row 0's mean
        // The failed row's reason under its status.
        QVERIFY(html.contains(
            QLatin1String("<td class=\"reason\">Failed<span class=\"aside\">Aborted</span></td>")));
        QVERIFY(html.contains(QLatin1String("<code>gamemoderun</code>")));
        QVERIFY(html.contains(QLatin1String("DXVK_HUD, TOKEN")));
        QVERIFY(!html.contains(QLatin1String("s3cret")));
        QVERIFY(html.contains(QLatin1String(">faster</span>")) ||
                html.contains(QLatin1String(">slower</span>")) ||
                html.contains(QLatin1String(">same within noise</span>")));
        QCOMPARE(html.count(QLatin1String("<svg class=\"bar\"")), 3);

        QFile::remove(path);
        action("exportReportAction")->trigger();
        QVERIFY(!QFile::exists(path));
        QVERIFY(dialogs->messages.isEmpty());

        dialogs->saveAnswers << dir.filePath(QStringLiteral("no/such/folder/report.html"));
        action("exportReportAction")->trigger();
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY(dialogs->messages.first().startsWith(QStringLiteral("The report could not be "
                                                                    "written to ")));
    }

    void chartShowsOneBarPerFinishedJobAndSavesAPng()
    {
        action("chartAction")->trigger();
        auto *dialog = window->findChild<ResultsChartDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        auto *chartView = dialog->findChild<QChartView *>();
        QVERIFY(chartView);

        QList<QHorizontalBarSeries *> bars;
        QList<QLineSeries *> markers; // of the earlier runs
        int whiskers = 0;
        for (QAbstractSeries *series : chartView->chart()->series()) {
            if (auto *barSeries = qobject_cast<QHorizontalBarSeries *>(series))
                bars << barSeries;
            else if (series->name() == QLatin1String("Before (earlier run)"))
                markers << qobject_cast<QLineSeries *>(series);
            else if (qobject_cast<QLineSeries *>(series))
                ++whiskers;
        }
        // Row 3 alone has an earlier run: a thin upright line at its mean, across the bottom
        // bar, named in the legend.
        QCOMPARE(markers.size(), 1);
        QCOMPARE(markers.first()->points(), QList<QPointF>({{58.2, -0.32}, {58.2, 0.32}}));
        QVERIFY(chartView->chart()->legend()->isVisible());
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first()->barSets().size(), 1);
        const QBarSet *means = bars.first()->barSets().first();
        QCOMPARE(means->count(), 3);
        QCOMPARE(whiskers, 3);
        // From the top: rows 0, 1 and 3 (the axis counts from the bottom).
        QVERIFY(qAbs(means->at(2) - 48.756667) < 1e-5);
        QCOMPARE(means->at(1), 61.2);
        QCOMPARE(means->at(0), 56.2);
        auto *axis =
            qobject_cast<QBarCategoryAxis *>(chartView->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(axis);
        const QString sameSettings = cell(1, 0).trimmed();
        // Each bar names the runs its mean was taken over.
        QCOMPARE(axis->categories(),
                 QStringList({sameSettings + QStringLiteral(" (2): mean of 2 runs"),
                              sameSettings + QStringLiteral(": mean of 1 run"),
                              QStringLiteral("Crysis - H:H 1920x1200, \"wide\" No AA: mean of 3 "
                                             "runs")}));

        const QString png = dir.filePath(QStringLiteral("chart.png"));
        dialogs->saveAnswers << png;
        dialog->findChild<QPushButton *>(QStringLiteral("saveImageButton"))->click();
        QCOMPARE(dialogs->saveCaptions, QStringList({"Save chart image"}));
        QImage image(png);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), chartView->size() * chartView->devicePixelRatio());
        QVERIFY(image.width() >= 900 && image.height() >= 300);
        // Not a blank picture: the bars are drawn in their colour.
        QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2) != image.pixelColor(2, 2) ||
                image.pixelColor(image.width() / 3, image.height() / 2) != image.pixelColor(2, 2));
        dialog->close();
    }

    // "Add machines...": other machines' histories beside this machine's in one page; a file
    // that is no results history is named, and without a readable one nothing is written.
    // The same under a locale whose numbers have a comma.
    void addMachinesWritesALabReport_data()
    {
        QTest::addColumn<bool>("commaLocale");
        QTest::newRow("C locale") << false;
        // Compiled with glibc's localedef: a locale of Linux's C library.
#ifdef Q_OS_LINUX
        QTest::newRow(commalocale::Name) << true;
#endif
    }
    void addMachinesWritesALabReport()
    {
        QFETCH(bool, commaLocale);
        if (commaLocale) {
            const QString locales = dir.filePath(QStringLiteral("locales"));
            QVERIFY(QDir().mkpath(locales) && commalocale::compileInto(locales));
            qputenv("LOCPATH", QFile::encodeName(locales));
            QVERIFY(std::setlocale(LC_ALL, commalocale::Name));
        }
        const auto restore = qScopeGuard([] { std::setlocale(LC_ALL, "C"); });
        const auto write = [this](const QString &name, const QByteArray &bytes) {
            return writtenFile(dir.filePath(name), bytes);
        };
        const QString description = QStringLiteral("V:V:V 1920x1080 3runs");
        const QString first = write(QStringLiteral("a.csv"),
                                    historyOf({labRecord(QStringLiteral("Ryzen 7 5800X"),
                                                         description, QStringLiteral("50.00"))}));
        const QString second = write(QStringLiteral("b.csv"),
                                     historyOf({labRecord(QStringLiteral("Core i5-12400"),
                                                          description, QStringLiteral("40.00"))}));
        const QString path = dir.filePath(QStringLiteral("lab.html"));
        dialogs->openFilesAnswers << QStringList{first, second};
        dialogs->saveAnswers << path;
        action("addMachinesAction")->trigger();
        QCOMPARE(dialogs->saveCaptions, QStringList({"Export lab report"}));
        QCOMPARE(dialogs->suggestedNames, QStringList({"quillmark-lab.html"}));
        const QString html = fileText(path);
        QVERIFY(html.contains(QLatin1String("<h1>Quillmark lab report</h1>")));
        QVERIFY(html.contains(QLatin1String("<td class=\"num\">80.0 %</td>"
                                            "<td class=\"num\">-20.0 %</td>")));

        // A file that is no results history among them: the others' report, and what was
        // left out said. Alone: nothing written.
        QFile::remove(path);
        const QString queue = write(QStringLiteral("q.json"), "{\"jobs\": []}\n");
        dialogs->openFilesAnswers << QStringList{first, queue} << QStringList{queue};
        dialogs->saveAnswers << path << path;
        action("addMachinesAction")->trigger();
        QVERIFY(QFile::exists(path));
        QVERIFY(fileText(path).contains(QLatin1String("Ryzen 7 5800X")));
        QCOMPARE(dialogs->messages.size(), 1);
        QVERIFY2(
            dialogs->messages.first().startsWith(QStringLiteral("The lab report leaves out:")) &&
                dialogs->messages.first().endsWith(QStringLiteral(
                    "q.json is not a results history (no fps_mean column); it was left out")),
            qPrintable(dialogs->messages.first()));
        QFile::remove(path);
        action("addMachinesAction")->trigger();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(dialogs->messages.size(), 2);
        QVERIFY2(dialogs->messages.last().startsWith(QStringLiteral("The lab report was not "
                                                                    "written: ")),
                 qPrintable(dialogs->messages.last()));

        // Cancelled: nothing asked further.
        action("addMachinesAction")->trigger();
        QCOMPARE(dialogs->saveCaptions.size(), 3);
    }

    void resultsFolderIsTheProgramsDataFolder()
    {
        action("openResultsFolderAction")->trigger();
        // The data folder of organization "varnok", application "quillmark", inside the
        // test's private home.
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/varnok/quillmark");
        QVERIFY(folder.startsWith(testenv::root()));
        QCOMPARE(dialogs->openedFolders, QStringList({folder}));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void fpsTooltipFollowsTheCellAndLeavesItsText()
    {
        QCOMPARE(cell(0, 1), QStringLiteral("48.54, 48.84, 48.89"));
        QVERIFY(tooltip(0, 1).startsWith(QStringLiteral("Mean 48.76 FPS over 3 runs\n")));
        QVERIFY(!tooltip(0, 1).contains(QStringLiteral("Unsteady")));
        const auto setRates = [this](const QStringList &rates) {
            queue().change(0, [&](QueuedJob &job) { job.results = runResultsOf(rates, {}); });
        };
        setRates({QStringLiteral("40.00"), QStringLiteral("45.00")});
        QVERIFY(tooltip(0, 1).contains(QStringLiteral("Unsteady: the runs differ by 11.76 %")));
        QCOMPARE(cell(0, 1), QStringLiteral("40.00, 45.00"));
        // A job that left its first run out as warm-up: the mean is the second run's.
        queue().change(0, [](QueuedJob &job) { job.warmUpLeftOut = true; });
        QVERIFY2(tooltip(0, 1).startsWith(
                     QStringLiteral("Mean 45.00 FPS over 1 run (run 1 left out as warm-up)\n")),
                 qPrintable(tooltip(0, 1)));
        queue().change(0, [](QueuedJob &job) { job.warmUpLeftOut = false; });
        QVERIFY(tooltip(0, 1).startsWith(QStringLiteral("Mean 42.50 FPS over 2 runs\n")));
        setRates({});
        QCOMPARE(tooltip(0, 1), QString());
        QCOMPARE(tooltip(4, 1), QString()); // never run
        // The other cells keep the tooltips they had.
        QCOMPARE(tooltip(2, 3), QStringLiteral("Aborted"));
        QCOMPARE(tooltip(0, 2), QString());
    }
};

QUILLMARK_GUI_TEST_MAIN(TestQueueMenu)
#include "test_queuemenu.moc"
