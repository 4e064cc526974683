// The verdict on a job against its baseline, its texts, and the decision to stop on a
// regression.
#include "results/comparison.h"
#include "results/csvfields.h"
#include "results/historyrecord.h"
#include "results/variantcomparison.h"
#include "testenvironment.h"

#include <QTimeZone>

Q_DECLARE_METATYPE(Verdict)

namespace {

// A finished job of the island settings with the variant and its runs' frame rates; none for
// a failed one.
QueuedJob variantJob(quint64 id, const QString &startsWith, const QStringList &rates,
                     int antialias = 0)
{
    QueuedJob queued;
    queued.id = id;
    queued.job.game = Game::Crysis;
    queued.job.level = QStringLiteral("island");
    queued.job.antialias = antialias;
    queued.job.variant.startsWith = startsWith;
    queued.job.status = rates.isEmpty() ? StatusFailed : StatusFinished;
    if (!rates.isEmpty())
        queued.results = runResultsOf(rates, QStringList(rates.size(), QStringLiteral("40s")));
    return queued;
}

Comparison slowerBy(double percent)
{
    Comparison c;
    c.valid = true;
    c.changePercent = -percent;
    c.verdict = Verdict::Slower;
    return c;
}

} // namespace

class TestComparison : public QObject
{
    Q_OBJECT

private slots:
    void verdict_data()
    {
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("after");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("change");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QString>("tooltipEnd");

        const QList<double> steady = {47.20, 47.45, 47.70}; // mean 47.45
        QTest::newRow("apart and slower")
            << steady << QList<double>{45.0, 45.125, 45.25} << 2.0 << -4.9 << Verdict::Slower
            << "-4.9 %, slower (the runs' ranges do not overlap)";
        QTest::newRow("apart and faster")
            << steady << QList<double>{49.6, 49.8, 50.0} << 2.0 << 5.0 << Verdict::Faster
            << "+5.0 %, faster (the runs' ranges do not overlap)";
        QTest::newRow("overlapping ranges at -3 %")
            << QList<double>{48.0, 50.0, 52.0} << QList<double>{46.5, 48.5, 50.5} << 2.0 << -3.0
            << Verdict::SameWithinNoise
            << "-3.0 %, same within noise (the runs' ranges overlap; the earlier run was not "
               "steady (spread 4.0 %); this run was not steady (spread 4.1 %))";
        QTest::newRow("touching ranges overlap")
            << QList<double>{48.0, 50.0} << QList<double>{45.0, 48.0} << 2.0 << -5.1
            << Verdict::SameWithinNoise
            << "-5.1 %, same within noise (the runs' ranges overlap; this run was not steady "
               "(spread 4.6 %))";
        QTest::newRow("apart but within the threshold")
            << QList<double>{50.0, 50.1} << QList<double>{50.5, 50.6} << 2.0 << 1.0
            << Verdict::SameWithinNoise << "+1.0 %, same within noise (not more than 2 %)";
        QTest::newRow("a higher threshold")
            << steady << QList<double>{45.0, 45.125, 45.25} << 5.0 << -4.9
            << Verdict::SameWithinNoise << "-4.9 %, same within noise (not more than 5 %)";
        QTest::newRow("a lower threshold")
            << QList<double>{50.0, 50.1} << QList<double>{50.5, 50.6} << 0.5 << 1.0
            << Verdict::Faster << "+1.0 %, faster (the runs' ranges do not overlap)";
        QTest::newRow("one run each, slower")
            << QList<double>{50.0} << QList<double>{47.5} << 2.0 << -5.0 << Verdict::Slower
            << "-5.0 %, slower (one run: no spread)";
        QTest::newRow("one run each, within the threshold")
            << QList<double>{50.0} << QList<double>{49.5} << 2.0 << -1.0 << Verdict::SameWithinNoise
            << "-1.0 %, same within noise (one run: no spread)";
        QTest::newRow("exactly the threshold is not more")
            << QList<double>{50.0} << QList<double>{49.0} << 2.0 << -2.0 << Verdict::SameWithinNoise
            << "-2.0 %, same within noise (one run: no spread)";
        QTest::newRow("one run now: only the threshold counts")
            << QList<double>{49.0, 50.0, 51.0} << QList<double>{48.5} << 2.0 << -3.0
            << Verdict::Slower << "-3.0 %, slower (one run: no spread)";
        // An earlier run whose spread (5.9 %) is more than a steady run's 3 %: a change within
        // it says nothing; a larger one stands, with the earlier run named as not steady.
        QTest::newRow("within the noise of the earlier run")
            << QList<double>{46.0, 50.0} << QList<double>{50.5, 50.7} << 2.0 << 5.4
            << Verdict::SameWithinNoise
            << "+5.4 %, same within noise (change within the noise of the earlier run)";
        QTest::newRow("beyond the noise of the earlier run")
            << QList<double>{46.0, 50.0} << QList<double>{55.0, 55.2} << 2.0 << 14.8
            << Verdict::Faster
            << "+14.8 %, faster (the runs' ranges do not overlap; the earlier run was not "
               "steady (spread 5.9 %))";
        QTest::newRow("within the noise of this run")
            << QList<double>{50.5, 50.7} << QList<double>{46.0, 50.0} << 2.0 << -5.1
            << Verdict::SameWithinNoise
            << "-5.1 %, same within noise (change within the noise of this run)";
        QTest::newRow("no change") << steady << steady << 2.0 << 0.0 << Verdict::SameWithinNoise
                                   << "0.0 %, same within noise (the runs' ranges overlap)";
    }
    void verdict()
    {
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, after);
        QFETCH(double, threshold);
        QFETCH(double, change);
        QFETCH(Verdict, verdict);
        QFETCH(QString, tooltipEnd);
        JobComparison compared;
        compared.baseline.found = true;
        compared.baseline.endedAt = QStringLiteral("2026-12-14T21:14:03+01:00");
        compared.comparison = compareRuns(before, after, threshold);
        const Comparison &c = compared.comparison;
        QVERIFY(c.valid);
        QCOMPARE(c.changePercent, change);
        QCOMPARE(c.verdict, verdict);
        QVERIFY(c.oneRun == (before.size() == 1 || after.size() == 1));
        QVERIFY2(comparisonTooltip(compared).endsWith(QStringLiteral("): ") + tooltipEnd),
                 qPrintable(comparisonTooltip(compared)));
    }

    void nothingToCompare()
    {
        QVERIFY(!compareRuns({}, {50.0}).valid);
        QVERIFY(!compareRuns({50.0}, {}).valid);
        QVERIFY(!compareRuns({0.0}, {50.0}).valid);
        const Comparison none;
        QCOMPARE(beforeText(none), QString());
        QCOMPARE(changeText(none), QString());
        QCOMPARE(comparisonTooltip(JobComparison()), QString());
    }

    void texts()
    {
        JobComparison compared;
        compared.baseline.found = true;
        compared.baseline.endedAt = QStringLiteral("2026-12-14T21:14:03+01:00");
        compared.baseline.changes = {
            {QStringLiteral("graphics driver"), QStringLiteral("535.1"), QStringLiteral("545.2")}};
        compared.comparison = compareRuns({47.20, 47.45, 47.70}, {45.0, 45.125, 45.25});
        QCOMPARE(
            comparisonTooltip(compared),
            QStringLiteral("Before: 47.45 fps over 3 runs on 2026-12-14 (graphics driver 535.1 -> "
                           "545.2): -4.9 %, slower (the runs' ranges do not overlap)"));
        QCOMPARE(beforeText(compared.comparison), QStringLiteral("47.45"));
        QCOMPARE(changeText(compared.comparison), QStringLiteral("-4.9 %"));
        QCOMPARE(verdictText(compared.comparison.verdict), QStringLiteral("slower"));

        compared.baseline.changes << FactChange{QStringLiteral("Wine"), QStringLiteral("none"),
                                                QStringLiteral("wine-9.0")};
        QCOMPARE(changesText(compared.baseline.changes),
                 QStringLiteral("graphics driver 535.1 -> 545.2, Wine none -> wine-9.0"));
        compared.baseline.changes.clear();
        compared.comparison = compareRuns({47.20, 47.45, 47.70}, {47.30, 47.55, 47.80});
        QCOMPARE(comparisonTooltip(compared),
                 QStringLiteral("Before: 47.45 fps over 3 runs on 2026-12-14 (nothing recorded "
                                "changed): "
                                "+0.2 %, same within noise (the runs' ranges overlap)"));
        QCOMPARE(changeText(compared.comparison), QStringLiteral("+0.2 %"));
    }

    // From history records to the verdict, as a finished job is compared.
    void jobComparedWithItsHistory()
    {
        JobEnd end;
        end.job.status = StatusFinished;
        end.endedAt = QDateTime(QDate(2026, 12, 10), QTime(20, 0), QTimeZone(3600));
        end.results = runResultsOf(
            {QStringLiteral("47.20"), QStringLiteral("47.45"), QStringLiteral("47.70")}, {});
        end.machine.graphicsDriver = QStringLiteral("535.1");
        const QByteArray history =
            (csv::record(historyHeader()) + csv::record(historyRecord(end))).toUtf8();

        end.endedAt = end.endedAt.addDays(4);
        end.results = runResultsOf(
            {QStringLiteral("45.00"), QStringLiteral("45.125"), QStringLiteral("45.25")}, {});
        end.machine.graphicsDriver = QStringLiteral("545.2");
        const JobComparison compared = compareWithHistory(
            BaselineFinder(HistoryTable::fromBytes(history)), historyHeader(), historyRecord(end));
        QCOMPARE(
            comparisonTooltip(compared),
            QStringLiteral("Before: 47.45 fps over 3 runs on 2026-12-10 (graphics driver 535.1 -> "
                           "545.2): -4.9 %, slower (the runs' ranges do not overlap)"));
    }

    // A warm-up run left out on either side is no part of the comparison: both sides count
    // the runs their records' mean_runs name, and an older record without it every run.
    void warmUpRunsAreLeftOutOfTheComparison_data()
    {
        QTest::addColumn<bool>("baselineLeftOut");
        QTest::addColumn<bool>("jobLeftOut");
        QTest::addColumn<QString>("tooltip");
        // Runs: a slow warm-up of 40 fps, then 50 and 52 before; 30, then 50 and 52 now.
        QTest::newRow("both left out")
            << true << true
            << "Before: 51.00 fps over 2 runs on 2026-12-10 (nothing recorded changed): 0.0 %, "
               "same within noise (the runs' ranges overlap)";
        QTest::newRow("neither")
            << false << false
            << "Before: 47.33 fps over 3 runs on 2026-12-10 (nothing recorded changed): -7.0 %, "
               "same within noise (the runs' ranges overlap; the earlier run was not steady "
               "(spread 13.6 %); this run was not steady (spread 27.6 %))";
        QTest::newRow("the baseline only")
            << true << false
            << "Before: 51.00 fps over 2 runs on 2026-12-10 (nothing recorded changed): -13.7 %, "
               "same within noise (the runs' ranges overlap; this run was not steady (spread "
               "27.6 %))";
    }
    void warmUpRunsAreLeftOutOfTheComparison()
    {
        QFETCH(bool, baselineLeftOut);
        QFETCH(bool, jobLeftOut);
        QFETCH(QString, tooltip);
        JobEnd end;
        end.job.status = StatusFinished;
        end.endedAt = QDateTime(QDate(2026, 12, 10), QTime(20, 0), QTimeZone(3600));
        end.results =
            runResultsOf({QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("52")}, {});
        end.warmUpLeftOut = baselineLeftOut;
        const QByteArray history =
            (csv::record(historyHeader()) + csv::record(historyRecord(end))).toUtf8();
        end.endedAt = end.endedAt.addDays(4);
        end.results =
            runResultsOf({QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("52")}, {});
        end.warmUpLeftOut = jobLeftOut;
        const JobComparison compared = compareWithHistory(
            BaselineFinder(HistoryTable::fromBytes(history)), historyHeader(), historyRecord(end));
        QCOMPARE(comparisonTooltip(compared), tooltip);
        QCOMPARE(compared.comparison.afterRuns, jobLeftOut ? 2 : 3);
    }

    void stopOnSlower_data()
    {
        QTest::addColumn<QList<Comparison>>("comparisons");
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("stop");

        Comparison faster = slowerBy(-5.0);
        faster.verdict = Verdict::Faster;
        Comparison noise = slowerBy(3.0);
        noise.verdict = Verdict::SameWithinNoise;
        QTest::newRow("slower by more") << QList<Comparison>{faster, slowerBy(4.9)} << 2.0 << true;
        QTest::newRow("slower by less") << QList<Comparison>{slowerBy(4.9)} << 5.0 << false;
        QTest::newRow("slower by exactly") << QList<Comparison>{slowerBy(4.9)} << 4.9 << false;
        QTest::newRow("lower but within noise") << QList<Comparison>{noise} << 2.0 << false;
        QTest::newRow("faster") << QList<Comparison>{faster} << 0.0 << false;
        QTest::newRow("nothing compared") << QList<Comparison>{Comparison()} << 0.0 << false;
    }
    void stopOnSlower()
    {
        QFETCH(QList<Comparison>, comparisons);
        QFETCH(double, percent);
        QFETCH(bool, stop);
        QCOMPARE(anySlowerThan(comparisons, percent), stop);
    }

    // Jobs of the same settings that differ in their variant are compared with the first
    // variant over all their rounds; the fastest is named; settings run with one variant, and
    // a variant whose jobs all failed, are no comparison.
    void variantsComparedSideBySide()
    {
        const QList<QueuedJob> jobs{
            variantJob(1, "Proton 9.0", {"50.0", "50.4"}),
            variantJob(2, "GE-Proton9-20", {"54.0", "54.2"}),
            variantJob(3, "WineD3D", {}),
            variantJob(4, "Proton 9.0", {"50.2", "50.6"}),
            variantJob(5, "GE-Proton9-20", {"53.8", "54.4"}),
            variantJob(6, "Proton 9.0", {"30.0"}, 2), // other settings, one variant
        };
        const QList<VariantGroup> groups = compareVariants(jobs);
        QCOMPARE(groups.size(), 1);
        const VariantGroup &group = groups.first();
        QCOMPARE(group.variants.size(), 3);
        const VariantResult &first = group.variants.at(0);
        const VariantResult &ge = group.variants.at(1);
        QCOMPARE(first.jobIds, QList<quint64>({1, 4}));
        QCOMPARE(first.frameRates.size(), 4);
        QCOMPARE(first.mean, 50.3);
        QVERIFY(!first.againstFirst.valid);
        QVERIFY(ge.againstFirst.valid);
        QCOMPARE(ge.againstFirst.verdict, Verdict::Faster);
        QCOMPARE(ge.againstFirst.changePercent, 7.6);
        QVERIFY(ge.fastest && !first.fastest);
        QVERIFY(!group.variants.at(2).againstFirst.valid);
        QCOMPARE(variantLine(group, ge),
                 QStringLiteral("+7.6 %, faster than Proton 9.0 (fastest)"));
        QCOMPARE(variantLine(group, group.variants.at(2)),
                 QStringLiteral("not compared: a side has no frame rates"));
        QCOMPARE(variantOfJob(groups, 5), &ge);
        QCOMPARE(variantOfJob(groups, 6), nullptr);
    }
};

QUILLMARK_TEST_MAIN(TestComparison)
#include "test_comparison.moc"
