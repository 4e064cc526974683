// Statistics of a job's runs and the "Avg. FPS" cell's tooltip, and the runs they count when
// the first is left out as warm-up.
#include "results/meanruns.h"
#include "results/runstats.h"
#include "testenvironment.h"

namespace {

// Frame rates written as a test's table writes them: ", "-separated, "-" for none.
QList<double> rates(const QString &values)
{
    return values == QLatin1String("-") ? QList<double>()
                                        : frameRates(values.split(QStringLiteral(", ")));
}

} // namespace

class TestRunStats : public QObject
{
    Q_OBJECT

private slots:
    void statisticsOfRuns_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("deviation");
        QTest::addColumn<bool>("unsteady");
        QTest::newRow("three close runs")
            << "48.54, 48.84, 48.89" << 3 << 48.756667 << 48.54 << 48.89 << 0.189297 << false;
        QTest::newRow("one run") << "61.20" << 1 << 61.2 << 61.2 << 61.2 << 0.0 << false;
        // 100 and 103.1 differ by 3.05 % of their mean: just over the line.
        QTest::newRow("just unsteady")
            << "100, 103.1" << 2 << 101.55 << 100.0 << 103.1 << 2.192031 << true;
        QTest::newRow("just steady")
            << "100, 102.9" << 2 << 101.45 << 100.0 << 102.9 << 2.050610 << false;
        QTest::newRow("carriage return from the log")
            << "40.5\r, 41.5\r" << 2 << 41.0 << 40.5 << 41.5 << 0.707107 << false;
        QTest::newRow("no result") << "-" << 0 << 0.0 << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("not a number") << "48.5, fast" << 0 << 0.0 << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("not finite") << "inf, 3" << 0 << 0.0 << 0.0 << 0.0 << 0.0 << false;
    }
    void statisticsOfRuns()
    {
        QFETCH(QString, cell);
        QFETCH(int, count);
        QFETCH(double, mean);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, deviation);
        QFETCH(bool, unsteady);
        const RunStats stats = runStats(rates(cell));
        QCOMPARE(stats.count, count);
        QVERIFY(qAbs(stats.mean - mean) < 1e-5);
        QCOMPARE(stats.minimum, minimum);
        QCOMPARE(stats.maximum, maximum);
        QVERIFY2(qAbs(stats.standardDeviation - deviation) < 1e-5,
                 qPrintable(QString::number(stats.standardDeviation, 'f', 6)));
        QCOMPARE(isUnsteady(stats), unsteady);
        if (count > 0)
            QVERIFY(qAbs(stats.variation - 100.0 * deviation / mean) < 1e-6);
    }

    void tooltipNamesEveryFigure()
    {
        QCOMPARE(frameRateTooltip(runStats(rates(QStringLiteral("48.54, 48.84, 48.89")))),
                 QStringLiteral("Mean 48.76 FPS over 3 runs\nMinimum 48.54, maximum 48.89\n"
                                "Standard deviation 0.19, coefficient of variation 0.39 %"));
        QCOMPARE(frameRateTooltip(runStats(rates(QStringLiteral("100, 110")))),
                 QStringLiteral("Mean 105.00 FPS over 2 runs\nMinimum 100.00, maximum 110.00\n"
                                "Standard deviation 7.07, coefficient of variation 6.73 %\n"
                                "Unsteady: the runs differ by 9.52 %, more than 3 %. "
                                "Worth running again."));
        QCOMPARE(frameRateTooltip(runStats({})), QString());
    }

    // The first of two or more runs left out: the tooltip's mean names how many runs it used.
    void warmUpLeftOutOfTheStatistics_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("leftOut");
        QTest::addColumn<QString>("meanRuns"); // the history's field
        QTest::addColumn<QString>("firstLine");
        // The island flythrough's first run took 76.91 s, the next three 63 to 64 s.
        const QString warmUp = QStringLiteral("41.22, 49.87, 49.95, 50.03");
        QTest::newRow("left out") << warmUp << true << "2;3;4"
                                  << "Mean 49.95 FPS over 3 runs (run 1 left out as warm-up)";
        QTest::newRow("kept") << warmUp << false << "1;2;3;4"
                              << "Mean 47.77 FPS over 4 runs";
        QTest::newRow("a single run is kept") << "41.22" << true << "1"
                                              << "Mean 41.22 FPS over 1 run";
        QTest::newRow("no runs") << "-" << true << ""
                                 << "";
    }
    void warmUpLeftOutOfTheStatistics()
    {
        QFETCH(QString, cell);
        QFETCH(bool, leftOut);
        QFETCH(QString, meanRuns);
        QFETCH(QString, firstLine);
        const QList<double> rates = ::rates(cell);
        const bool warmUp = leftOut && firstCountedRun(rates.size(), leftOut) == 1;
        QCOMPARE(meanRunsField(rates.size(), leftOut), meanRuns);
        QCOMPARE(frameRateTooltip(runStats(countedRuns(rates, leftOut)), warmUp)
                     .section(QLatin1Char('\n'), 0, 0),
                 firstLine);
        // The history's field picks the same runs back out of every run's values.
        QCOMPARE(countedRunValues(rates, meanRuns), countedRuns(rates, leftOut));
    }

    // A mean_runs field that does not fit the record's runs is no reason to lose its values:
    // every run counts, as for a record written before the field existed.
    void unusableMeanRunsCountEveryRun_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<double>>("counted");
        QTest::newRow("none") << "" << QList<double>{40, 50, 52};
        QTest::newRow("names a later run") << "2;4" << QList<double>{40, 50, 52};
        QTest::newRow("not a number") << "2;x" << QList<double>{40, 50, 52};
        QTest::newRow("run 0") << "0;1" << QList<double>{40, 50, 52};
        QTest::newRow("the last two") << " 2; 3" << QList<double>{50, 52};
    }
    void unusableMeanRunsCountEveryRun()
    {
        QFETCH(QString, field);
        QFETCH(QList<double>, counted);
        QCOMPARE(countedRunValues({40, 50, 52}, field), counted);
    }
};

QUILLMARK_TEST_MAIN(TestRunStats)
#include "test_runstats.moc"
