// A job run twice through the window, the second time on a slower stand-in: the second row
// is compared with the first by the results history and shows the down arrow, the
// "Before: ..." tooltip, the chart's marker and the copied columns; queued again, it loses
// them.
#include "guitestmain.h"
#include "results/comparison.h"
#include "results/historycolumns.h"
#include "results/historyreader.h"
#include "results/resultsfolder.h"
#include "results/runstats.h"
#include "results/tabletext.h"
#include "run/runoptions.h"
#include "runfixture.h"

#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>

namespace {

// The table with the compared row's tooltip below it, as the user sees it when pointing at
// the cell; written when the test run keeps artefacts (the README's picture).
void saveComparedRowPicture(RunFixture &run, int row, const QString &path)
{
    QTableView *view = run.widget<QTableView>("queueView");
    view->resizeColumnsToContents();
    const QPixmap table = view->grab();
    QLabel tip(run.tooltip(row, FpsColumn));
    tip.setPalette(QToolTip::palette());
    tip.setAutoFillBackground(true);
    tip.setFrameStyle(QFrame::Box | QFrame::Plain);
    tip.setMargin(5);
    tip.resize(tip.sizeHint()); // adjustSize() would keep it within 2/3 of the screen
    const QRect cell = view->visualRect(run.model()->index(row, FpsColumn));
    const QPoint at = view->viewport()->mapTo(view, cell.center()) + QPoint(8, 14);
    QPixmap picture(qMax(table.width(), at.x() + tip.width() + 4),
                    qMax(table.height(), at.y() + tip.height() + 4));
    picture.fill(view->palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, table);
    painter.drawPixmap(at, tip.grab());
    painter.end();
    picture.save(path, "PNG");
}

} // namespace

class TestComparisonRun : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000);
        QDir(resultsFolder()).removeRecursively();
    }

    void slowerSecondRunGetsTheDownArrow()
    {
        RunFixture run;
        const JobSpec job{0, 0, 3, QStringLiteral("standin_run_ms=60"), 1, 2};
        run.addJob(job);
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        // Nothing earlier to compare with.
        QVERIFY(run.model()->index(0, FpsColumn).data(Qt::DecorationRole).isNull());
        QVERIFY(!run.tooltip(0, FpsColumn).contains(QStringLiteral("Before")));
        const QString firstMean = run.tooltip(0, FpsColumn).section(QLatin1Char(' '), 1, 1);

        // The history keeps whole seconds: the second run ends in a later one.
        const qint64 firstEnded = QDateTime::currentSecsSinceEpoch();
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentSecsSinceEpoch() > firstEnded, 2000);

        // The same job again, on a stand-in 10 % slower, through the run options'
        // environment lines (which the history records by name).
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            RunOptions options = readRunOptions(store);
            options.environment = {QStringLiteral("QUILLMARK_STANDIN_RATE_PERCENT=90")};
            writeRunOptions(store, options);
        }
        run.tick();
        run.addJob(job);
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(1), QStringLiteral("Finished"));

        QVERIFY(run.hasArrow(1));
        const QString tooltip = run.tooltip(1, FpsColumn);
        const QRegularExpression line(
            QStringLiteral("\\n\\nBefore: %1 fps over 3 runs on %2 \\(environment none -> "
                           "QUILLMARK_STANDIN_RATE_PERCENT\\): -(9\\.9|10\\.0|10\\.1) %, slower "
                           "\\(the runs' ranges do not overlap\\)$")
                .arg(QRegularExpression::escape(firstMean),
                     QDate::currentDate().toString(Qt::ISODate)));
        QVERIFY2(line.match(tooltip).hasMatch(), qPrintable(tooltip));
        QVERIFY(tooltip.startsWith(QStringLiteral("Mean ")));
        // The first row was not run again and keeps no arrow.
        QVERIFY(run.model()->index(0, FpsColumn).data(Qt::DecorationRole).isNull());

        // Copy and export carry the earlier mean and the change; the chart marks it.
        const QStringList texts = tabletext::rowTexts(run.queue(), 1);
        QCOMPARE(texts.mid(4, 1), QStringList{firstMean});
        QVERIFY2(texts.at(5).startsWith(QLatin1Char('-')) && texts.at(6) == "slower",
                 qPrintable(texts.join(QLatin1Char('|'))));
        QCOMPARE(tabletext::rowTexts(run.queue(), 0).mid(4), QStringList({"", "", ""}));
        const QList<ChartBar> bars = finishedJobBars(run.queue());
        QCOMPARE(bars.size(), 2);
        QVERIFY(!bars.at(0).before);
        QVERIFY(bars.at(1).before);
        QCOMPARE(QString::number(*bars.at(1).before, 'f', 2), firstMean);

        const QString artefacts = qEnvironmentVariable("QUILLMARK_ARTEFACTS");
        if (!artefacts.isEmpty() && QDir().mkpath(artefacts))
            saveComparedRowPicture(run, 1, artefacts + QStringLiteral("/compared-row.png"));

        // Queued again: the arrow and the comparison go; the statistics stay.
        run.tick();
        run.queue().toggleStatus(1);
        QCOMPARE(run.status(1), QStringLiteral("Queued"));
        QVERIFY(!run.hasArrow(1));
        QVERIFY(!run.tooltip(1, FpsColumn).contains(QStringLiteral("Before")));
        QVERIFY(run.tooltip(1, FpsColumn).startsWith(QStringLiteral("Mean ")));
        QVERIFY(!run.job(1).comparison.valid);
    }

    // "Leave out the first run as warm-up": the row keeps all three runs' values, but its
    // mean, its chart bar, its history statistics and its comparison use runs 2 and 3, and
    // each says so.
    void warmUpRunIsLeftOutOfTheMeanAndTheComparison()
    {
        RunFixture run; // starts from a cleared settings store
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            RunOptions options = readRunOptions(store);
            options.leaveOutWarmUp = true;
            writeRunOptions(store, options);
        }
        const JobSpec job{0, 0, 3, QStringLiteral("standin_run_ms=60"), 1, 2};
        run.addJob(job);
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        const QList<double> rates = run.rates(0);
        QCOMPARE(rates.size(), 3);
        const QString mean = formatFps(runStats(rates.mid(1)).mean);
        const QString fpsTooltip = run.tooltip(0, FpsColumn);
        QVERIFY2(fpsTooltip.startsWith(
                     QStringLiteral("Mean %1 FPS over 2 runs (run 1 left out as warm-up)\n"
                                    "Minimum %2")
                         .arg(mean, formatFps(std::min(rates.at(1), rates.at(2))))),
                 qPrintable(fpsTooltip));
        const QList<ChartBar> bars = finishedJobBars(run.queue());
        QCOMPARE(bars.size(), 1);
        QCOMPARE(formatFps(bars.first().mean), mean);
        QCOMPARE(bars.first().runs, 2);
        QVERIFY(bars.first().warmUpLeftOut);

        const HistoryTable history = HistoryTable::readFile(resultsHistoryPath());
        QCOMPARE(history.size(), 1);
        const auto field = [&](QLatin1String column) {
            return history.field(history.size() - 1, history.column(column));
        };
        QCOMPARE(field(historycolumn::meanRuns), QStringLiteral("2;3"));
        QCOMPARE(field(QLatin1String("fps_mean")), mean);
        QCOMPARE(field(historycolumn::runFps).split(';').size(), 3);

        // The same job again: compared with the earlier record's runs 2 and 3.
        const qint64 firstEnded = QDateTime::currentSecsSinceEpoch();
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentSecsSinceEpoch() > firstEnded, 2000);
        run.tick();
        run.addJob(job);
        run.begin();
        QVERIFY(run.runToFinished());
        const QString tooltip = run.tooltip(1, FpsColumn);
        QVERIFY2(tooltip.contains(QStringLiteral("\n\nBefore: %1 fps over 2 runs on ").arg(mean)),
                 qPrintable(tooltip));
        QCOMPARE(run.job(1).comparison.beforeMean, runStats(rates.mid(1)).mean);
    }
};

QUILLMARK_GUI_TEST_MAIN(TestComparisonRun)
#include "test_comparisonrun.moc"
