// Statistics of a job's runs and the "Avg. FPS" cell's tooltip.
#include "results/runstats.h"
#include "testenvironment.h"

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
        const RunStats stats = runStats(frameRatesOfCell(cell));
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
        QCOMPARE(
            frameRateTooltip(runStats(frameRatesOfCell(QStringLiteral("48.54, 48.84, 48.89")))),
            QStringLiteral("Mean 48.76 FPS over 3 runs\nMinimum 48.54, maximum 48.89\n"
                           "Standard deviation 0.19, coefficient of variation 0.39 %"));
        QCOMPARE(frameRateTooltip(runStats(frameRatesOfCell(QStringLiteral("100, 110")))),
                 QStringLiteral("Mean 105.00 FPS over 2 runs\nMinimum 100.00, maximum 110.00\n"
                                "Standard deviation 7.07, coefficient of variation 6.73 %\n"
                                "Unsteady: the runs differ by 9.52 %, more than 3 %. "
                                "Worth running again."));
        QCOMPARE(frameRateTooltip(runStats({})), QString());
    }
};

QUILLMARK_TEST_MAIN(TestRunStats)
#include "test_runstats.moc"
