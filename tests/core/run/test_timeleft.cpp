// The time a queue still takes: from the same settings' earlier times in the history, else
// from this run's finished jobs per run, else not yet known; and how it is put in words.
#include "queue/jobqueue.h"
#include "results/baseline.h"
#include "results/csvfields.h"
#include "results/historycolumns.h"
#include "results/historyrecord.h"
#include "run/runsummary.h"
#include "run/timeleft.h"
#include "testenvironment.h"

#include <QTest>
#include <QTimeZone>

using Pending = QList<PendingJob>;
using Finished = QList<FinishedTime>;
// Registers the list as a Qt metatype, so that it can be a column of the test table.
Q_DECLARE_METATYPE(Pending)
Q_DECLARE_METATYPE(Finished)

class TestTimeLeft : public QObject
{
    Q_OBJECT

private slots:
    // Each pending job is written as its earlier time in milliseconds, if there is one, its number
    // of runs, and the time it has been running, with -1 for a job that is not running. Each
    // finished job is its time and its runs.
    void estimate_data()
    {
        QTest::addColumn<Pending>("pending");
        QTest::addColumn<Finished>("finished");
        QTest::addColumn<qint64>("leftMs"); // -1: estimating

        const qint64 minute = 60000;
        // With neither an earlier time nor a finished job there is nothing to scale from, so the
        // estimate is empty and not 0.
        QTest::newRow("no history, nothing finished")
            << Pending{{std::nullopt, 3, -1}} << Finished{} << qint64(-1);
        QTest::newRow("history for every job")
            << Pending{{2 * minute, 3, -1}, {4 * minute, 3, -1}} << Finished{} << 6 * minute;
        // 3 min over 3 runs is 1 min a run, so the job without history adds 4 min to the known 2
        // min.
        QTest::newRow("history for some, this run's jobs for the rest")
            << Pending{{2 * minute, 3, -1}, {std::nullopt, 4, -1}} << Finished{{3 * minute, 3}}
            << 6 * minute;
        // Both finished jobs took 1 min a run, so 2 runs take 2 min.
        QTest::newRow("without history, per run of this run's jobs")
            << Pending{{std::nullopt, 2, -1}} << Finished{{3 * minute, 3}, {1 * minute, 1}}
            << 2 * minute;
        // A warm-up run takes its time too: every run the game plays counts.
        QTest::newRow("the running job's time so far is taken off")
            << Pending{{std::nullopt, 4, 90000}, {5 * minute, 2, -1}} << Finished{{4 * minute, 4}}
            << 4 * minute - 90000 + 5 * minute;
        // 1 min expected less 5 min gone would be -4 min; the estimate must not turn negative.
        QTest::newRow("a running job past its expected time counts 0")
            << Pending{{minute, 2, 5 * minute}} << Finished{} << qint64(0);
    }
    void estimate()
    {
        QFETCH(Pending, pending);
        QFETCH(Finished, finished);
        QFETCH(qint64, leftMs);
        const std::optional<qint64> left = timeLeftMs(pending, finished);
        // The table holds a plain number, so an empty estimate is compared as -1.
        QCOMPARE(left.value_or(-1), leftMs);
    }

    void texts()
    {
        // A fixed time of day makes the finish time predictable: 01:28 plus 72 min is 02:40.
        const QDateTime now(QDate(2026, 12, 17), QTime(1, 28));
        QCOMPARE(queueProgressText(3, 40, 72 * 60000, now),
                 QStringLiteral("3 of 40 jobs · about 1 h 12 min left (finishes about 02:40)"));
        QCOMPARE(queueProgressText(0, 1, std::nullopt, now),
                 QStringLiteral("0 of 1 job · estimating..."));
        // The finish is shown without seconds, so 20 s after 01:28 still reads 01:28.
        QCOMPARE(queueProgressText(1, 2, 20000, now),
                 QStringLiteral("1 of 2 jobs · less than a minute left (finishes about 01:28)"));
        QueueProgress progress{true, 3, 40, 2, 3, 72 * 60000};
        QCOMPARE(queueProgressLine(progress, now),
                 QStringLiteral("3 of 40 jobs · run 2 of 3 · about 1 h 12 min left (finishes "
                                "about 02:40)"));
        // 29 min 40 s reads as 30 min: the seconds are not simply cut off.
        QCOMPARE(durationText(29 * 60000 + 40000), QStringLiteral("30 min"));
        QCOMPARE(runSummaryTitle({38, 2, 3, 0, false}),
                 QStringLiteral("Quillmark: 38 finished, 2 failed, 3 slower than before"));
        // Counts of 0 are left out for failed and slower but kept for finished.
        QCOMPARE(runSummaryTitle({0, 0, 0, 0, true}), QStringLiteral("Quillmark: 0 finished"));
        QCOMPARE(runSummaryBody({0, 0, 0, 72 * 60000, false}),
                 QStringLiteral("The queue took 1 h 12 min."));
        // Each ended job once: finished, failed, and slower than its earlier run.
        QList<QueuedJob> jobs(4);
        jobs[0].job.status = StatusFinished;
        jobs[1].job.status = StatusFinished;
        jobs[1].comparison.valid = true;
        jobs[1].comparison.verdict = Verdict::Slower;
        jobs[2].job.status = StatusFailed;
        jobs[3].job.status = StatusFinished;
        jobs[3].comparison.verdict = Verdict::Slower; // not compared
        // The summary gets pointers into the list, so the list must not be resized before the call
        // is done. Jobs 0, 1 and 3 count as finished and job 2 as failed; job 1 counts a second
        // time as slower.
        const RunSummary summary =
            summarizeRun({&jobs[0], &jobs[1], &jobs[2], &jobs[3]}, 12 * 60000, true);
        QCOMPARE(runSummaryTitle(summary),
                 QStringLiteral("Quillmark: 3 finished, 1 failed, 1 slower than before"));
        QCOMPARE(runSummaryBody(summary), QStringLiteral("Aborted after 12 min."));
        QCOMPARE(medianMs({5, 1, 3}), std::optional<qint64>(3));
        // With an even count the middle pair is 2 and 3, and the result is 2, not rounded up.
        QCOMPARE(medianMs({4, 1, 3, 2}), std::optional<qint64>(2));
        QCOMPARE(medianMs({}), std::nullopt);
    }

    // The history gives each job's earlier times by its settings, as the baseline is found.
    void durationsFromTheHistory()
    {
        // One record is reused for each row, so the rows differ in their times only and share the
        // same settings.
        JobEnd end;
        end.job.status = StatusFinished;
        end.job.demoLoops = 3;
        end.results = runResultsOf({QStringLiteral("50")}, {});
        QString csv = csv::record(historyHeader());
        for (int seconds : {100, 140, 120}) {
            // The fixed offset from UTC keeps the machine's own time zone out of the test. The
            // jobs end 1000, 1400 and 1200 s after 20:00.
            end.endedAt =
                QDateTime(QDate(2026, 12, 10), QTime(20, 0), QTimeZone(3600)).addSecs(seconds * 10);
            end.startedAt = end.endedAt.addSecs(-seconds);
            csv += csv::record(historyRecord(end));
        }
        const BaselineFinder finder(HistoryTable::fromBytes(csv.toUtf8()));
        // The rows were written as 100, 140 and 120 s, so the result is not in file order. The
        // record looked up equals the last row, and that row's time is still part of the answer.
        QCOMPARE(finder.durationsMs(historyHeader(), historyRecord(end)),
                 QList<qint64>({100000, 120000, 140000}));
        end.job.demoLoops = 4; // other settings: no earlier time
        QVERIFY(finder.durationsMs(historyHeader(), historyRecord(end)).isEmpty());
    }
};

QUILLMARK_TEST_MAIN(TestTimeLeft)
#include "test_timeleft.moc"
