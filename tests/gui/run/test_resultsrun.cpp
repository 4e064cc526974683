// The results history of real runs: stand-in games started through the window, ticks
// delivered by the test, the history file read back as another program would.
#include "csvreader.h"
#include "guitestmain.h"
#include "results/resultsfolder.h"
#include "resultschartdialog.h"
#include "runfixture.h"

#include <QAction>
#include <QBarSet>
#include <QChartView>
#include <QDir>
#include <QHorizontalBarSeries>
#include <QLineEdit>
#include <cmath>

namespace {

// Returns every record of the history file, the header first. The caller must look at ok before
// the list, because a file that cannot be opened gives an empty list just as a file without
// content could.
QList<QStringList> historyRecords(bool *ok)
{
    QFile file(resultsHistoryPath());
    if (!file.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    return csvreader::read(QString::fromUtf8(file.readAll()), ok);
}

// The statistics as a spreadsheet would work them out from the table's cell.
QStringList expectedStats(const QString &fpsCell)
{
    // Splitting keeps empty parts, so even an empty cell yields one entry (0) and the divisions
    // and the minimum below have a value to work on.
    QList<double> values;
    for (const QString &text : fpsCell.split(QStringLiteral(", ")))
        values << text.toDouble();
    double sum = 0;
    for (double v : values)
        sum += v;
    const double mean = sum / double(values.size());
    double squares = 0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    // The sample deviation, divided by n - 1. For "50, 52, 54" the mean is 52, the squares add up
    // to 4 + 0 + 4 = 8, and the root of 8 / 2 gives "2.00". A single run would divide by zero, so
    // it counts as 0.00.
    const double deviation =
        values.size() > 1 ? std::sqrt(squares / double(values.size() - 1)) : 0.0;
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    // The order mean, minimum, maximum, deviation is the one in which the test lists the history's
    // fields.
    return {QString::number(mean, 'f', 2), QString::number(*low, 'f', 2),
            QString::number(*high, 'f', 2), QString::number(deviation, 'f', 2)};
}

// Finds the first bar set of the first horizontal bar series, or null if the chart has none. The
// set still belongs to the chart, so the pointer is good only while the dialog lives.
QBarSet *chartMeans(ResultsChartDialog *dialog)
{
    for (QAbstractSeries *series : dialog->findChild<QChartView *>()->chart()->series()) {
        if (auto *bars = qobject_cast<QHorizontalBarSeries *>(series))
            return bars->barSets().value(0);
    }
    return nullptr;
}

} // namespace

class TestResultsRun : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. A game left over from the test before could get in the way of the
    // next launch, and old records would upset the counts below, which assume a history that
    // starts empty.
    void init()
    {
        QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000);
        QDir(resultsFolder()).removeRecursively();
    }

    void threeJobsOneFailingLeaveThreeRecords()
    {
        RunFixture run;
        // A second of slack on either side allows for recorded times without milliseconds: a job
        // ending at 12:00:05.7 may read 12:00:05, which is before a start at 12:00:05.3.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // A width typed with a comma and quotes runs all the same (the game falls back to its
        // own) and puts both into the description.
        run.widget<QLineEdit>("r_width")->setText(QStringLiteral("1920, \"wide\""));
        // The line break, the comma and the quotes each need quoting in a CSV file. Read back
        // properly, this is still one field of one record, though it spans two lines of the file.
        const QString consoleLines = QStringLiteral("standin_run_ms=60\nsay \"ready, go\"");
        // The values are game, timedemo, number of runs, console lines, DirectX choice and
        // quality. The checks below rely on them: 3 runs, 1 for "DX 10" and 2 for "High".
        run.addJob({0, 0, 3, consoleLines, 1, 2});
        // A job keeps the width that stood in the field when it was added, so this change must
        // leave the first job's description alone.
        run.widget<QLineEdit>("r_width")->setText(QStringLiteral("1280"));
        run.addJob({1, 1, 1, QStringLiteral("standin_fault=partial"), 0, 1});
        run.addJob({2, 6, 2, QStringLiteral("standin_run_ms=60"), 1, 3});
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(QStringList({run.status(0), run.status(1), run.status(2)}),
                 QStringList({"Finished", "Failed", "Finished"}));
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        bool ok = false;
        const QList<QStringList> records = historyRecords(&ok);
        QVERIFY(ok);
        // The header and one record for each of the three jobs, the failed one included.
        QCOMPARE(records.size(), 4);
        const QStringList header = records.first();
        for (const QStringList &record : records)
            QCOMPARE(record.size(), header.size());
        // Columns are found by name, so their order in the file does not matter. Row 0 is the
        // first job, as row + 1 steps over the header. An unknown name gives a text that shows up
        // in the failed comparison.
        const auto field = [&](int row, const char *name) {
            const int column = int(header.indexOf(QLatin1String(name)));
            return column < 0 ? QStringLiteral("<no column %1>").arg(QLatin1String(name))
                              : records.at(row + 1).at(column);
        };

        // Each record must end no earlier than the one before it, which also shows that the file
        // keeps the order of the jobs.
        QDateTime previous = before;
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(field(row, "description"), run.cell(row, 0));
            QCOMPARE(field(row, "status"), run.status(row));
            QCOMPARE(field(row, "failure_reason"), run.reason(row));
            const QDateTime ended = QDateTime::fromString(field(row, "ended_at"), Qt::ISODate);
            QVERIFY2(ended.isValid() && ended >= previous && ended <= after,
                     qPrintable(field(row, "ended_at")));
            // The local time must carry its offset, such as +02:00, so that a reader elsewhere can
            // place it.
            QVERIFY(QRegularExpression(QStringLiteral("[+-]\\d\\d:\\d\\d$"))
                        .match(field(row, "ended_at"))
                        .hasMatch());
            previous = ended;
            QVERIFY(!field(row, "os").isEmpty());
            QVERIFY(field(row, "kernel").startsWith(QLatin1String("Linux ")));
            QVERIFY(!field(row, "cpu").isEmpty());
            QVERIFY(field(row, "memory_mib").toLongLong() > 0);
            QCOMPARE(field(row, "wine_version"), QString()); // the stand-in runs natively
        }
        QVERIFY(field(0, "description").contains(QStringLiteral("1920, \"wide\"x1200")));
        QCOMPARE(field(0, "width"), QStringLiteral("1920, \"wide\""));
        QCOMPARE(field(0, "console_lines"), consoleLines);
        QCOMPARE(field(0, "game"), QStringLiteral("Crysis"));
        QCOMPARE(field(0, "runs"), QStringLiteral("3"));
        QCOMPARE(field(0, "dx_level"), QStringLiteral("DX 10"));
        QCOMPARE(field(0, "texture"), QStringLiteral("High"));
        QCOMPARE(field(2, "texture"), QStringLiteral("VeryHigh"));
        QCOMPARE(field(2, "level"), QStringLiteral("ambush"));
        QCOMPARE(field(2, "timedemo_beside_program"), QStringLiteral("1"));

        // Only the two finished jobs have rates. The table parts them with ", " and the file with
        // ";", so "50.1, 49.8" must be found as "50.1;49.8", with no comma inside the field.
        for (int row : {0, 2}) {
            QCOMPARE(field(row, "run_fps"),
                     QString(run.cell(row, 1)).replace(QStringLiteral(", "), QStringLiteral(";")));
            QCOMPARE(field(row, "run_play_times"),
                     QString(run.cell(row, 2)).replace(QStringLiteral(", "), QStringLiteral(";")));
            QCOMPARE(QStringList({field(row, "fps_mean"), field(row, "fps_min"),
                                  field(row, "fps_max"), field(row, "fps_stddev")}),
                     expectedStats(run.cell(row, 1)));
        }
        // Two separators mean three values, one for each run asked for.
        QCOMPARE(field(0, "run_fps").count(QLatin1Char(';')), 2);
        QVERIFY(field(1, "failure_reason").startsWith(QStringLiteral("No result in ")));
        // A job without a result leaves its rate fields empty rather than writing zeros, which a
        // spreadsheet would count into an average.
        for (const char *name :
             {"run_fps", "run_play_times", "fps_mean", "fps_min", "fps_max", "fps_stddev"}) {
            QVERIFY2(field(1, name).isEmpty(), name);
        }

        // The table keeps its texts; the statistics are in the tooltip.
        QVERIFY(run.tooltip(0, 1).startsWith(
            QStringLiteral("Mean %1 FPS over 3 runs").arg(field(0, "fps_mean"))));
        QCOMPARE(run.tooltip(1, 1), QString());

        // Run again after "Requeue all": three more records below the first three, with
        // no second header.
        run.tick();
        run.widget<QPushButton>("toggleStatusAll")->click();
        run.begin();
        QVERIFY(run.runToFinished());
        const QList<QStringList> again = historyRecords(&ok);
        QVERIFY(ok);
        // One header, three old records and three new ones. The first four must equal what was
        // read before, so the second run only appends.
        QCOMPARE(again.size(), 7);
        QCOMPARE(again.mid(0, 4), records);
        QCOMPARE(again.count(header), 1);
    }

    void abortedJobRecordsNoStaleRates()
    {
        RunFixture run;
        run.addJob({0, 0, 1, QStringLiteral("standin_run_ms=40"), 1, 2});
        run.begin();
        QVERIFY(run.runToFinished());
        const QString oldRates = run.cell(0, 1);
        run.tick();
        run.widget<QPushButton>("toggleStatusAll")->click();
        QCOMPARE(run.status(0), QStringLiteral("Queued"));
        // The second run hangs and is aborted: its cells still show the first run's rates.
        run.queue().change(
            0, [](QueuedJob &job) { job.job.customCvars = QStringLiteral("standin_fault=hang"); });
        run.begin();
        // The abort must meet a game that is under way, so the test waits for the running title
        // first.
        QVERIFY(
            run.tickUntil([&] { return run.title() == QLatin1String("Benchmark: Running..."); }));
        run.abort();
        run.tick();
        QCOMPARE(run.status(0), QStringLiteral("Failed"));
        // Makes sure the old rates are still in the table. Without them the empty fields checked
        // below would prove nothing.
        QCOMPARE(run.cell(0, 1), oldRates);
        QTRY_COMPARE_WITH_TIMEOUT(run.gameProcess(), 0u, 10000);

        bool ok = false;
        const QList<QStringList> records = historyRecords(&ok);
        QVERIFY(ok);
        // The header, the finished first run and the aborted second one.
        QCOMPARE(records.size(), 3);
        const QStringList &header = records.first();
        const QStringList &aborted = records.last();
        QCOMPARE(aborted.at(int(header.indexOf(QLatin1String("status")))),
                 QStringLiteral("Failed"));
        QCOMPARE(aborted.at(int(header.indexOf(QLatin1String("failure_reason")))),
                 QStringLiteral("Aborted"));
        QCOMPARE(aborted.at(int(header.indexOf(QLatin1String("run_fps")))), QString());
        QCOMPARE(aborted.at(int(header.indexOf(QLatin1String("fps_mean")))), QString());
    }

    void unwritableHistoryIsShownOnceAndTheRunGoesOn()
    {
        // A folder in the file's place: no one, not even root, can open it as a file.
        QVERIFY(QDir().mkpath(resultsHistoryPath()));
        RunFixture run;
        run.addJob({0, 0, 1, QStringLiteral("standin_run_ms=40"), 1, 2});
        run.addJob({0, 1, 1, QStringLiteral("standin_run_ms=40"), 1, 2});
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        QCOMPARE(run.status(1), QStringLiteral("Finished"));
        // Two jobs fail to write their record, yet one message is expected. The short wait below
        // gives a second one time to appear.
        QTRY_COMPARE(run.dialogs.messages.size(), 1);
        QVERIFY2(
            run.dialogs.messages.first().contains(QDir::toNativeSeparators(resultsHistoryPath())),
            qPrintable(run.dialogs.messages.first()));
        QTest::qWait(50);
        QCOMPARE(run.dialogs.messages.size(), 1);
        // The next init() would remove the folder too, but after the last test there is none.
        QDir(resultsFolder()).removeRecursively();
    }

    void chartOfARealRun()
    {
        // Four quality levels, so the chart shows four clearly different bars.
        RunFixture run;
        for (int quality = 0; quality < 4; ++quality)
            run.addJob({0, 0, 3, QStringLiteral("standin_run_ms=40"), 1, quality});
        // The crashed job has no rates and so gets no bar, which is why four are expected from
        // five jobs.
        run.addJob({0, 0, 1, QStringLiteral("standin_fault=crash"), 1, 2});
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(4), QStringLiteral("Failed"));

        run.window().findChild<QAction *>(QStringLiteral("chartAction"))->trigger();
        auto *dialog = run.window().findChild<ResultsChartDialog *>();
        QVERIFY(dialog);
        const QBarSet *means = chartMeans(dialog);
        QVERIFY(means);
        QCOMPARE(means->count(), 4);
        // The first job (all Low) is the top bar and the fastest.
        QVERIFY(means->at(3) > means->at(0));

        QString folder = qEnvironmentVariable("QUILLMARK_ARTEFACTS");
        QTemporaryDir scratch;
        // Without the variable the picture goes into a temporary folder that vanishes with the
        // test.
        if (folder.isEmpty())
            folder = scratch.path();
        QVERIFY(QDir().mkpath(folder));
        const QString png = folder + QStringLiteral("/results-chart.png");
        // A picture from an earlier run must not pass for the one saved now.
        QFile::remove(png);
        QVERIFY(dialog->saveImage(png));
        const QImage image(png);
        QCOMPARE(image.size(), dialog->findChild<QChartView *>()->size());
    }
};

QUILLMARK_GUI_TEST_MAIN(TestResultsRun)
#include "test_resultsrun.moc"
