// The queue table over the queue: Qt's model checks through every kind of change the queue
// announces, and what data() derives from the queued jobs.
#include "guitestmain.h"
#include "queue/jobqueue.h"
#include "queuetablemodel.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>

namespace {

// Only the width is set; every other field keeps its default. An empty width is enough where a
// test tells rows apart by description.
BenchmarkJob job(const QString &width)
{
    BenchmarkJob job;
    job.width = width;
    return job;
}

// The last member, the results, stays empty because a failed attempt has none to carry.
JobEnding failed(EndReason reason, const QString &text)
{
    return {JobOutcome::Failed, reason, text, std::nullopt};
}

} // namespace

// Each test builds its own queue and then a model on it. The queue is declared first so that it
// outlives the model that refers to it.
class TestQueueTableModel : public QObject
{
    Q_OBJECT

private slots:
    // Every change the queue can make, under the tester's checks, with the rows the view
    // would see after each.
    void followsEveryChangeOfTheQueue()
    {
        JobQueue queue;
        QueueTableModel model(queue);
        // Attached while the queue is still empty, so the tester follows the model's signals from
        // the first append on. A broken model rule is reported as a failure of the running test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Reads through index() and data() as a view would, so a row missing from the model shows
        // up here even if the queue itself is right.
        const auto rows = [&model] {
            QStringList texts;
            for (int row = 0; row < model.rowCount(); ++row)
                texts << model.index(row, SettingsColumn).data().toString();
            return texts;
        };

        for (const char *name : {"a", "b", "c", "d"})
            queue.append(job(QString()), QString::fromLatin1(name));
        QCOMPARE(rows(), QStringList({"a", "b", "c", "d"}));
        // The second argument is the row where the job ends up: "a" leaves row 0 and lands on row
        // 2, giving b, c, a, d. Qt's own row moves instead name the row to insert before, which
        // would be 3 here.
        queue.move(0, 2);
        QCOMPARE(rows(), QStringList({"b", "c", "a", "d"}));
        queue.move(3, 0);
        QCOMPARE(rows(), QStringList({"d", "b", "c", "a"}));
        // Created after the appends and moves, so the count below covers setStatus() alone.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        queue.setStatus(1, StatusSkip);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.index(1, StatusColumn).data().toString(), QStringLiteral("Skip"));
        queue.requeueAll();
        QCOMPARE(model.index(1, StatusColumn).data().toString(), QStringLiteral("Queued"));
        // Takes out "b" and "c", the rows 1 and 2 of d, b, c, a.
        queue.remove(1, 2);
        QCOMPARE(rows(), QStringList({"d", "a"}));
        QueuedJob added;
        added.job = job(QString());
        added.description = QStringLiteral("e");
        queue.appendJobs({added});
        QCOMPARE(rows(), QStringList({"d", "a", "e"}));
        queue.clear();
        QCOMPARE(model.rowCount(), 0);
        // Asked while the table is empty: the header text must not depend on there being rows.
        QCOMPARE(model.headerData(FpsColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Avg. FPS"));
    }

    // Texts, tooltips and the arrow come from the job's values; nothing is stored in the model.
    void derivesWhatItShows()
    {
        JobQueue queue;
        QueueTableModel model(queue);
        queue.append(job(QStringLiteral("1920")), QStringLiteral("Crysis 1920"));
        // Makes a new index on each call, so every check reads what the model derives from the
        // queue at that moment.
        const auto shown = [&model](int column, int role = Qt::DisplayRole) {
            return model.index(0, column).data(role);
        };
        QCOMPARE(shown(FpsColumn).toString(), QStringLiteral("-"));
        QVERIFY(!shown(StatusColumn, Qt::ToolTipRole).isValid());

        // A failure that is retried: the tooltip names each attempt once a second is due.
        queue.change(0, [](QueuedJob &queued) {
            queued.job.status = StatusFailed;
            queued.attempts << failed(EndReason::Crashed, QStringLiteral("crashed"));
        });
        QCOMPARE(shown(StatusColumn, Qt::ToolTipRole).toString(), QStringLiteral("crashed"));
        // Only the status changes; the attempt list still holds the one crash. Being queued again
        // is what turns the bare "crashed" into a numbered line.
        queue.change(0, [](QueuedJob &queued) { queued.job.status = StatusQueued; });
        QCOMPARE(shown(StatusColumn, Qt::ToolTipRole).toString(),
                 QStringLiteral("Attempt 1: Failed: crashed"));
        queue.change(0, [](QueuedJob &queued) {
            queued.job.status = StatusFinished;
            queued.results = runResultsOf({QStringLiteral("50.00"), QStringLiteral("52.00")},
                                          {QStringLiteral("40.00s"), QStringLiteral("39.00s")});
            // Copies the results set just above, so it has to come after them. The empty text
            // makes the tooltip line end at "Finished", with no colon after it.
            queued.attempts << JobEnding{JobOutcome::Finished, EndReason::Ran, QString(),
                                         queued.results};
            // The comparison is filled in by hand: the verdict leads to the arrow, and the text
            // becomes the last paragraph of the FPS tooltip.
            queued.comparison.valid = true;
            queued.comparison.verdict = Verdict::Faster;
            queued.comparisonText = QStringLiteral("Before: 45.00 fps over 2 runs");
        });
        QCOMPARE(shown(FpsColumn).toString(), QStringLiteral("50.00, 52.00"));
        QCOMPARE(shown(RuntimeColumn).toString(), QStringLiteral("40.00s, 39.00s"));
        QCOMPARE(shown(StatusColumn, Qt::ToolTipRole).toString(),
                 QStringLiteral("Attempt 1: Failed: crashed\nAttempt 2: Finished"));
        // The mean is (50.00 + 52.00) / 2 = 51.00. Only the start and the end are pinned, so lines
        // between them may change without breaking this test.
        const QString fpsTooltip = shown(FpsColumn, Qt::ToolTipRole).toString();
        QVERIFY2(fpsTooltip.startsWith(QStringLiteral("Mean 51.00 FPS over 2 runs\n")) &&
                     fpsTooltip.endsWith(QStringLiteral("\n\nBefore: 45.00 fps over 2 runs")),
                 qPrintable(fpsTooltip));
        QVERIFY(!shown(FpsColumn, Qt::DecorationRole).value<QIcon>().isNull());

        // Queued again by hand: the attempts and the comparison go, the results stay shown.
        queue.toggleStatus(0);
        QVERIFY(!shown(StatusColumn, Qt::ToolTipRole).isValid());
        // No decoration at all is expected now, not merely an empty icon.
        QVERIFY(!shown(FpsColumn, Qt::DecorationRole).isValid());
        QCOMPARE(shown(FpsColumn).toString(), QStringLiteral("50.00, 52.00"));
    }

    // A job of settings that ran with another launch variant too: its tooltip says how its
    // variant compares with the first.
    void variantComparisonInTheTooltip()
    {
        JobQueue queue;
        QueueTableModel model(queue);
        // Both jobs share the same width and differ in their variant, which lets the model set
        // them against each other. Their order matters: the one appended first is the base of the
        // comparison.
        for (const auto &[name, rates] :
             {std::pair{"Proton 9.0", QStringList{"50.0", "50.2"}},
              std::pair{"GE-Proton9-20", QStringList{"55.0", "55.4"}}}) {
            BenchmarkJob variant = job(QStringLiteral("1920"));
            variant.variant.startsWith = QString::fromLatin1(name);
            variant.status = StatusFinished;
            queue.append(variant, QStringLiteral("Crysis 1920 [%1]").arg(name));
            // The init-capture is needed because rates is a structured binding, which a lambda
            // cannot capture by plain name before C++20. The index is that of the job just
            // appended.
            queue.change(queue.size() - 1, [&rates = rates](QueuedJob &queued) {
                queued.results =
                    runResultsOf(rates, {QStringLiteral("40s"), QStringLiteral("40s")});
            });
        }
        const QString tooltip = model.index(1, FpsColumn).data(Qt::ToolTipRole).toString();
        // The means are 50.1 and 55.2, and 55.2 / 50.1 is about 1.102, hence +10.2 %. The leading
        // blank line checks that the comparison stands as its own paragraph.
        QVERIFY2(tooltip.contains(QStringLiteral("\n\nVariant GE-Proton9-20: +10.2 %, faster than "
                                                 "Proton 9.0 (fastest)")),
                 qPrintable(tooltip));
        // The first variant has nothing earlier to be measured against, so its tooltip says so
        // instead of giving a percentage.
        QVERIFY(model.index(0, FpsColumn)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("Variant Proton 9.0: first variant")));
    }
};

// The moc include below is required because a class with Q_OBJECT is defined in this source file
// rather than in a header.
QUILLMARK_GUI_TEST_MAIN(TestQueueTableModel)
#include "test_queuetablemodel.moc"
