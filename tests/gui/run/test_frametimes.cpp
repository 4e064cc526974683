// Frame times of whole jobs run through the window with "Record frame times" on: a stand-in
// game whose runs are vkcube children (lavapipe, a private Xvfb display) gets per-run figures
// that match its frames and its own result lines, in the tooltip, the history, the exports
// and the frame-time plot; a game that presents nothing gets none, and says why.
#include "csvreader.h"
#include "frametimeplot.h"
#include "guitestmain.h"
#include "privatexserver.h"
#include "results/framestatsrow.h"
#include "results/historycolumns.h"
#include "results/resultsfolder.h"
#include "results/runstats.h"
#include "results/tabletext.h"
#include "resultschartdialog.h"
#include "resultsreport.h"
#include "run/runoptions.h"
#include "runfixture.h"

#include <QAction>
#include <QChartView>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineSeries>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int CubeFrames = 6000; // a run: enough frame times for the 0.1 % low, and long
// enough that vkcube's teardown after its last frame (measured up to 73 ms in a sanitizer
// build at 860 FPS) stays near 1 % of it

void storeOptions(const RunOptions &options)
{
    QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    writeRunOptions(store, options);
    store.sync();
}

// The history's last record by column name.
QMap<QString, QString> lastHistoryRecord()
{
    QFile file(resultsHistoryPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool ok = false;
    const QList<QStringList> records = csvreader::read(QString::fromUtf8(file.readAll()), &ok);
    QMap<QString, QString> record;
    if (!ok || records.size() < 2)
        return record;
    for (int column = 0; column < records.first().size(); ++column)
        record.insert(records.first().at(column), records.last().value(column));
    return record;
}

} // namespace

class TestFrameTimes : public QObject
{
    Q_OBJECT

    PrivateXServer xserver;
    QString skipReason;

private slots:
    void initTestCase()
    {
        const QString icd = testenv::lavapipeManifests();
        skipReason = testenv::vkcubeMissing();
        if (!skipReason.isEmpty())
            return;
        QVERIFY2(xserver.start(QStringLiteral("640x480x24")), qPrintable(xserver.error()));
        // The games inherit these: vkcube draws on the private display with lavapipe. The
        // program itself points the loader at this build's layer.
        qputenv("DISPLAY", xserver.display().toLocal8Bit());
        qputenv("VK_ICD_FILENAMES", icd.toLocal8Bit());
        qputenv("VK_DRIVER_FILES", icd.toLocal8Bit());
        qunsetenv("XDG_DATA_DIRS");
    }

    void cleanupTestCase() { xserver.stop(); }

    void init()
    {
        QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000);
        QDir(resultsFolder()).removeRecursively();
    }

    void vkcubeRunsGetTheirFrames()
    {
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        RunFixture run;
        RunOptions options;
        options.recordFrameTimes = true;
        storeOptions(options);
        run.addJob({0, 0, 2, QStringLiteral("standin_vkcube_frames=%1").arg(CubeFrames), 1, 2});
        run.begin();
        QVERIFY(run.runToFinished(240000));
        QCOMPARE(run.status(0), QStringLiteral("Finished"));

        const QString fpsTooltip = run.tooltip(0, FpsColumn);
        const RecordedFrameTimes frameTimes = run.job(0).frameTimes;
        QVERIFY2(frameTimes.recorded(), qPrintable(frameTimes.note));
        QCOMPARE(frameTimes.spans.size(), 2);
        const JobFrameStats stats = jobFrameStats(frameTimes.timestamps, frameTimes.spans);
        const QList<double> gameFps = run.rates(0);
        QCOMPARE(gameFps.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const FrameStats &runStats = stats.runs.at(i);
            const QString what = QStringLiteral("run %1: %2 frames, %3 FPS, game %4")
                                     .arg(i + 1)
                                     .arg(runStats.frames)
                                     .arg(runStats.averageFps)
                                     .arg(gameFps.at(i));
            QVERIFY2(qAbs(runStats.frames - CubeFrames) <= 2, qPrintable(what));
            QVERIFY2(!differsFromGame(runStats.averageFps, gameFps.at(i)), qPrintable(what));
            QVERIFY(runStats.low1 && runStats.low01);
        }
        // No frame of one run counts for the other, and none of the gap between them.
        QCOMPARE(stats.job.frames, stats.runs.at(0).frames + stats.runs.at(1).frames);

        const QString tooltip = fpsTooltip;
        qInfo().noquote() << tooltip; // the measured figures, for the log
        QVERIFY2(
            tooltip.contains(QStringLiteral("Run 2: ")) &&
                tooltip.contains(QStringLiteral("1 % low ") + formatFps(*stats.runs.at(1).low1)) &&
                tooltip.contains(QStringLiteral("0.1 % low ") +
                                 formatFps(*stats.runs.at(1).low01)) &&
                !tooltip.contains(QStringLiteral("Warning")),
            qPrintable(tooltip));

        // The history: one value per run in each new column.
        const QMap<QString, QString> record = lastHistoryRecord();
        const QString low1 =
            formatFps(*stats.runs.at(0).low1) + ';' + formatFps(*stats.runs.at(1).low1);
        QCOMPARE(record.value(historycolumn::low1Fps), low1);
        QCOMPARE(record.value(historycolumn::low01Fps).split(';').size(), 2);
        QCOMPARE(record.value(historycolumn::frameFps).split(';').size(), 2);
        QCOMPARE(record.value(historycolumn::slowFrames).split(';').size(), 2);

        // "Export results...": the figures after the table's columns.
        bool ok = false;
        const QList<QStringList> exported =
            csvreader::read(tabletext::tableAsCsv(run.queue()), &ok);
        QVERIFY(ok);
        const int lowColumn = int(exported.first().indexOf(QStringLiteral("1 % low")));
        QVERIFY(lowColumn >= 4);
        QCOMPARE(exported.at(1).at(lowColumn), QString(low1).replace(';', QStringLiteral(", ")));

        // quillmark-batch's report: the lows in its table, every figure in its CSV and JSON.
        const QStringList table = resultsreport::table(run.queue()).split('\n');
        QVERIFY2(table.first().contains(QStringLiteral("1 % low")) &&
                     table.first().endsWith(QStringLiteral("0.1 % low average  Result verdict")) &&
                     table.at(1).contains(QString(low1).replace(';', QStringLiteral(", "))),
                 qPrintable(table.join('\n')));
        const QList<QStringList> reportCsv =
            csvreader::read(QString::fromUtf8(resultsreport::csv(run.queue())), &ok);
        QVERIFY(ok);
        // The same columns, then the verdict and its reason and the sensors.
        const qsizetype figures = exported.first().size() - 4;
        QCOMPARE(reportCsv.first().mid(5, figures), exported.first().mid(4));
        QCOMPARE(reportCsv.at(1).mid(5, figures), exported.at(1).mid(4));
        QCOMPARE(reportCsv.first().mid(5 + figures),
                 QStringList({"Result verdict", "Result verdict reason", "GPU clock (MHz)",
                              "GPU temperature (°C)", "Throttled runs"}));
        const QJsonObject job =
            QJsonDocument::fromJson(resultsreport::json(run.queue())).array().at(0).toObject();
        QCOMPARE(job.value(QStringLiteral("low1Fps")).toArray().size(), 2);
        QCOMPARE(job.value(QStringLiteral("low1Fps")).toArray().at(1).toDouble(),
                 formatFps(*stats.runs.at(1).low1).toDouble());
        QCOMPARE(job.value(QStringLiteral("slowFrames")).toArray().size(), 2);
        // Under 10,000 frame times a run's 0.1 % figures are low-confidence, its 1 % ones not:
        // marked so in the JSON and with a "*" and its note in the table.
        const QJsonArray lowConfidence = job.value(QStringLiteral("lowConfidence")).toArray();
        QCOMPARE(lowConfidence.size(), 2);
        QCOMPARE(lowConfidence.at(0).toArray(),
                 QJsonArray({QStringLiteral("low01Fps"), QStringLiteral("low01AverageFps")}));
        QVERIFY2(table.at(1).contains(formatFps(*stats.runs.at(1).low01) + '*') &&
                     table.contains(QStringLiteral(
                         "* low confidence: fewer than ten frame times beyond the percentile")),
                 qPrintable(table.join('\n')));

        // "Export frame times...": one record per frame time of each run.
        run.widget<QTableView>("queueView")->selectRow(0);
        const QString perFrame = run.dir.filePath(QStringLiteral("frames.csv"));
        run.dialogs.saveAnswers << perFrame;
        run.window().findChild<QAction *>(QStringLiteral("exportFrameTimesAction"))->trigger();
        QFile frameFile(perFrame);
        QVERIFY(frameFile.open(QIODevice::ReadOnly));
        const QList<QStringList> frames =
            csvreader::read(QString::fromUtf8(frameFile.readAll()), &ok);
        QVERIFY(ok);
        QCOMPARE(frames.first(), QStringList({"run", "frame", "time_ms"}));
        QCOMPARE(frames.size(), 1 + stats.runs.at(0).frameTimes + stats.runs.at(1).frameTimes);

        // The plot: a line per run and each run's two percentile lines in its colour, saved as
        // the tab shows it.
        run.window().findChild<QAction *>(QStringLiteral("chartAction"))->trigger();
        auto *dialog = run.window().findChild<ResultsChartDialog *>();
        QVERIFY(dialog && dialog->frameTimePlot());
        dialog->showFrameTimes(true);
        const QList<QAbstractSeries *> series =
            dialog->frameTimePlot()->findChild<QChartView *>()->chart()->series();
        QCOMPARE(series.size(), 6);
        for (QAbstractSeries *line : series) {
            const QString name = line->name();
            const QString runName = name.section(QLatin1Char(' '), 0, 1); // "Run 2"
            if (!name.contains(QStringLiteral("percentile")))
                continue;
            const auto sameRun = std::find_if(series.begin(), series.end(), [&](auto *other) {
                return other->name() == runName;
            });
            QVERIFY2(sameRun != series.end(), qPrintable(name));
            QCOMPARE(qobject_cast<QLineSeries *>(line)->pen().color(),
                     qobject_cast<QLineSeries *>(*sameRun)->pen().color());
        }
        QString folder = qEnvironmentVariable("QUILLMARK_ARTEFACTS");
        QTemporaryDir scratch;
        if (folder.isEmpty())
            folder = scratch.path();
        QVERIFY(QDir().mkpath(folder));
        const QString png = folder + QStringLiteral("/frametimes.png");
        QFile::remove(png);
        dialog->resize(1200, 700);
        QVERIFY(dialog->saveImage(png));
        QCOMPARE(QImage(png).size(), dialog->frameTimePlot()->findChild<QChartView *>()->size());
    }

    // The plain stand-in presents nothing: its row finishes with its log's values and the
    // tooltip says why there are no frame figures.
    void gameWithoutVulkanGetsTheReason()
    {
        RunFixture run;
        RunOptions options;
        options.recordFrameTimes = true;
        storeOptions(options);
        run.addJob({0, 0, 2, QStringLiteral("standin_run_ms=60"), 1, 2});
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        const QString fpsTooltip = run.tooltip(0, FpsColumn);
        QCOMPARE(run.rates(0).size(), 2);
        QVERIFY(!run.job(0).frameTimes.recorded());
        QVERIFY2(fpsTooltip.contains(noFramesNote()), qPrintable(fpsTooltip));
        QVERIFY(fpsTooltip.startsWith(frameRateTooltip(runStats(run.rates(0)))));

        const QMap<QString, QString> record = lastHistoryRecord();
        QCOMPARE(record.value(historycolumn::status), QStringLiteral("Finished"));
        QCOMPARE(record.value(historycolumn::low1Fps), QString());
        QCOMPARE(record.value(historycolumn::frameFps), QString());
        const QJsonObject job =
            QJsonDocument::fromJson(resultsreport::json(run.queue())).array().at(0).toObject();
        QCOMPARE(job.value(QStringLiteral("frameTimesNote")).toString(), noFramesNote());
        QVERIFY(!job.contains(QStringLiteral("low1Fps")));
    }
};

QUILLMARK_GUI_TEST_MAIN(TestFrameTimes)
#include "test_frametimes.moc"
