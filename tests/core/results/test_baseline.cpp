// The baseline of a finished job: which earlier record of the history it is compared with,
// and which recorded facts changed between the two.
#include "results/baseline.h"
#include "results/csvfields.h"
#include "results/historyrecord.h"
#include "testenvironment.h"

#include <QTimeZone>

namespace {

const QString JobEndedAt = QStringLiteral("2026-12-14T21:14:03+01:00");

JobEnd sampleEnd()
{
    JobEnd end;
    end.endedAt = QDateTime(QDate(2026, 12, 14), QTime(21, 14, 3), QTimeZone(3600));
    BenchmarkJob &job = end.job;
    job.status = StatusFinished;
    job.game = Game::Warhead64;
    job.sysSpecTexture = 3;
    job.antialias = 4;
    job.width = QStringLiteral("1920");
    job.height = QStringLiteral("1080");
    job.dxLevel = DirectXLevel::DX10;
    job.demoLoops = 3;
    job.level = QStringLiteral("ambush");
    job.demoName = QStringLiteral("warhead_demo2");
    job.customCvars = QStringLiteral("r_MotionBlur=0\nsay \"fast, please\"");
    end.results = runResultsOf(
        {QStringLiteral("45.00"), QStringLiteral("45.10"), QStringLiteral("45.20")}, {});
    end.machine = {QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                   QStringLiteral("Linux 6.1.0-28-amd64"),
                   QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor"),
                   QStringLiteral("32011"),
                   QStringLiteral("NVIDIA Corporation GA104 [GeForce RTX 3070] (rev a1)"),
                   QStringLiteral("nvidia 545.2"),
                   QString()};
    end.wineVersion = QStringLiteral("wine-8.0");
    end.programVersion = QStringLiteral("1.1");
    return end;
}

// The job's own record with fields changed: "2026-12-10|Failed|cpu=Other". The first part
// is the time (a date alone stands for 20:00 at +01:00), the second the status.
QStringList recordOf(const QString &description)
{
    const QStringList header = historyHeader();
    QStringList fields = historyRecord(sampleEnd());
    const QStringList parts = description.split(QLatin1Char('|'));
    QString time = parts.value(0);
    if (!time.contains(QLatin1Char('T')))
        time += QStringLiteral("T20:00:00+01:00");
    fields[header.indexOf(QStringLiteral("ended_at"))] = time;
    fields[header.indexOf(QStringLiteral("status"))] = parts.value(1);
    for (const QString &change : parts.mid(2)) {
        const qsizetype equals = change.indexOf(QLatin1Char('='));
        const qsizetype column = header.indexOf(change.left(equals));
        Q_ASSERT(column >= 0);
        fields[column] = change.mid(equals + 1);
    }
    return fields;
}

HistoryTable historyOf(const QStringList &descriptions)
{
    QString text = csv::record(historyHeader());
    for (const QString &description : descriptions)
        text += csv::record(recordOf(description));
    return HistoryTable::fromBytes(text.toUtf8());
}

} // namespace

class TestBaseline : public QObject
{
    Q_OBJECT

private slots:
    void baselineIsTheLatestEarlierFinishedRecordOfTheSameJob_data()
    {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<int>("baseline"); // the record's place in the history; -1: none

        QTest::newRow("one earlier") << QStringList{"2026-12-10|Finished"} << 0;
        QTest::newRow("most recent of several")
            << QStringList{"2026-12-10|Finished", "2026-12-12|Finished", "2026-12-11|Finished"}
            << 1;
        QTest::newRow("failed record skipped")
            << QStringList{"2026-12-10|Finished", "2026-12-12|Failed|run_fps="} << 0;
        QTest::newRow("finished without frame rates skipped")
            << QStringList{"2026-12-10|Finished", "2026-12-12|Finished|run_fps="} << 0;
        QTest::newRow("another CPU is no baseline")
            << QStringList{"2026-12-12|Finished|cpu=Intel(R) Core(TM) i7-9700K"} << -1;
        QTest::newRow("another graphics adapter is no baseline")
            << QStringList{"2026-12-12|Finished|graphics=AMD Radeon RX 6800"} << -1;
        QTest::newRow("a changed console line is another job")
            << QStringList{"2026-12-10|Finished",
                           "2026-12-12|Finished|console_lines=r_MotionBlur=1\nsay \"fast, please\""}
            << 0;
        QTest::newRow("another quality level is another job")
            << QStringList{"2026-12-12|Finished|shadows=High"} << -1;
        QTest::newRow("another number of runs is another job")
            << QStringList{"2026-12-12|Finished|runs=5"} << -1;
        QTest::newRow("another timedemo is another job")
            << QStringList{"2026-12-12|Finished|timedemo=warhead_demo1"} << -1;
        QTest::newRow("another driver is the same job")
            << QStringList{"2026-12-12|Finished|graphics_driver=nvidia 535.1"} << 0;
        QTest::newRow("a later record is no baseline")
            << QStringList{"2026-12-10|Finished", "2026-12-16|Finished"} << 0;
        QTest::newRow("only later records") << QStringList{"2026-12-16|Finished"} << -1;
        QTest::newRow("the job's own record is not its baseline")
            << QStringList{"2026-12-10|Finished", JobEndedAt + "|Finished"} << 0;
        // 20:30 at -05:00 is 01:30 UTC of the next day: later than the job (20:14 UTC).
        QTest::newRow("times compared across offsets")
            << QStringList{"2026-12-14T20:30:00-05:00|Finished",
                           "2026-12-14T19:30:00+00:00|Finished"}
            << 1;
        QTest::newRow("unreadable time is no baseline")
            << QStringList{"yesterday evening|Finished"} << -1;
        QTest::newRow("empty history") << QStringList{} << -1;
    }
    void baselineIsTheLatestEarlierFinishedRecordOfTheSameJob()
    {
        QFETCH(QStringList, history);
        QFETCH(int, baseline);
        const BaselineFinder finder(historyOf(history));
        const Baseline found = finder.find(historyHeader(), recordOf(JobEndedAt + "|Finished"));
        QCOMPARE(found.found, baseline >= 0);
        QCOMPARE(found.record, qsizetype(baseline));
        if (found.found) {
            QCOMPARE(found.endedAt, recordOf(history.at(baseline)).first());
            QCOMPARE(found.frameRates, QList<double>({45.0, 45.1, 45.2}));
        }
    }

    void anotherMachinesHistoryIsComparedWithAnyMachine()
    {
        const QStringList history = {"2026-12-12|Finished|cpu=Intel(R) Core(TM) i7-9700K",
                                     "2026-12-13|Finished|shadows=High"};
        const BaselineFinder finder(historyOf(history), MachineMatch::AnyMachine);
        QCOMPARE(finder.find(historyHeader(), recordOf(JobEndedAt + "|Finished")).record, 0);
    }

    // Settings are told apart field by field, even where their texts read alike joined
    // together ("ambush,night" + "demo2" and "ambush" + "night,demo2"), in a history read
    // whole or for the index's columns alone.
    void settingsThatReadAlikeJoinedAreTwoJobs()
    {
        const QStringList history = {"2026-12-09|Finished|level=ambush,night|timedemo=demo2",
                                     "2026-12-10|Finished|level=ambush|timedemo=night,demo2"};
        QString text = csv::record(historyHeader());
        for (const QString &record : history)
            text += csv::record(recordOf(record));
        const QStringList job =
            recordOf(JobEndedAt + "|Finished|level=ambush,night|timedemo=demo2");
        for (const HistoryTable &table :
             {HistoryTable::fromBytes(text.toUtf8()),
              HistoryTable::fromBytes(text.toUtf8(),
                                      BaselineFinder::indexedColumns(MachineMatch::SameMachine))}) {
            const BaselineFinder finder(table);
            QCOMPARE(finder.find(historyHeader(), job).record, 0);
        }
    }

    // A job that finished earlier in the same run is not in the file as it was read.
    void recordsAddedDuringTheRunAreCandidates()
    {
        BaselineFinder finder(historyOf({"2026-12-10|Finished"}));
        finder.add(historyHeader(), recordOf("2026-12-12|Finished|graphics_driver=nvidia 540"));
        finder.add(historyHeader(), recordOf("2026-12-13|Failed|run_fps="));
        finder.add(historyHeader(), recordOf("2026-12-16|Finished"));
        const Baseline found = finder.find(historyHeader(), recordOf(JobEndedAt + "|Finished"));
        QCOMPARE(found.record, qsizetype(1)); // after the one record read
        QCOMPARE(found.endedAt, QStringLiteral("2026-12-12T20:00:00+01:00"));
        QCOMPARE(found.changes.size(), 1);
        QCOMPARE(found.changes.first().before, QStringLiteral("nvidia 540"));
    }

    void whatChanged_data()
    {
        QTest::addColumn<QString>("before"); // changes of the baseline's record
        QTest::addColumn<QString>("after");  // changes of the job's record
        QTest::addColumn<QStringList>("changes");

        QTest::newRow("nothing") << ""
                                 << "" << QStringList{};
        QTest::newRow("driver") << "graphics_driver=nvidia 535.1"
                                << ""
                                << QStringList{"graphics driver: nvidia 535.1 -> nvidia 545.2"};
        QTest::newRow("several, in a fixed order")
            << "kernel=Linux 6.1.0-18-amd64|graphics_driver=nvidia 535.1"
            << ""
            << QStringList{"graphics driver: nvidia 535.1 -> nvidia 545.2",
                           "kernel: Linux 6.1.0-18-amd64 -> Linux 6.1.0-28-amd64"};
        QTest::newRow("an unknown driver is not a change") << "graphics_driver="
                                                           << "" << QStringList{};
        QTest::newRow("nor an unknown version") << ""
                                                << "quillmark_version=" << QStringList{};
        QTest::newRow("no Wine before is a change") << "wine_version="
                                                    << "" << QStringList{"Wine: none -> wine-8.0"};
        QTest::newRow("no Wine now is a change")
            << ""
            << "wine_version=" << QStringList{"Wine: wine-8.0 -> none"};
        QTest::newRow("program version") << "quillmark_version=1.0"
                                         << "" << QStringList{"Quillmark: 1.0 -> 1.1"};
        QTest::newRow("Proton and DXVK builds")
            << "proton_version=proton-9.0-2|dxvk_version=v2.3"
            << "proton_version=proton-9.0-3|dxvk_version=v2.4"
            << QStringList{"Proton: proton-9.0-2 -> proton-9.0-3", "DXVK: v2.3 -> v2.4"};
        QTest::newRow("a layer not told then is no change") << "dxvk_version="
                                                            << "dxvk_version=v2.4" << QStringList{};
    }
    void whatChanged()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, changes);
        const auto withChanges = [](QString description, const QString &changed) {
            return changed.isEmpty() ? description : description + QLatin1Char('|') + changed;
        };
        const BaselineFinder finder(historyOf({withChanges("2026-12-10|Finished", before)}));
        const Baseline found =
            finder.find(historyHeader(), recordOf(withChanges(JobEndedAt + "|Finished", after)));
        QVERIFY(found.found);
        QStringList texts;
        for (const FactChange &change : found.changes)
            texts << change.label + QStringLiteral(": ") + change.before + QStringLiteral(" -> ") +
                         change.after;
        QCOMPARE(texts, changes);
    }

    // Columns that a record's file does not have are unknown, and so no change, while the
    // columns both have are compared.
    void columnsMissingFromAnOlderFileAreNoChange()
    {
        QStringList oldHeader = historyHeader();
        QStringList oldRecord = recordOf("2026-12-10|Finished|kernel=Linux 6.1.0-18-amd64");
        for (const QString &name :
             {QStringLiteral("graphics_driver"), QStringLiteral("quillmark_version")}) {
            const qsizetype at = oldHeader.indexOf(name);
            oldHeader.removeAt(at);
            oldRecord.removeAt(at);
        }
        const BaselineFinder finder(
            HistoryTable::fromBytes((csv::record(oldHeader) + csv::record(oldRecord)).toUtf8()));
        const Baseline found = finder.find(historyHeader(), recordOf(JobEndedAt + "|Finished"));
        QVERIFY(found.found);
        QCOMPARE(found.changes.size(), 1);
        QCOMPARE(found.changes.first().label, QStringLiteral("kernel"));
    }

    void historyTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("offset east") << "2024-05-01T21:14:03+02:00" << true << qint64(1714590843);
        QTest::newRow("offset west") << "2024-05-01T14:14:03-05:00" << true << qint64(1714590843);
        QTest::newRow("UTC as Z") << "2024-05-01T19:14:03Z" << true << qint64(1714590843);
        QTest::newRow("no offset") << "2024-05-01T19:14:03" << false << qint64(0);
        QTest::newRow("no such day") << "2024-02-30T19:14:03Z" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("cut") << "2024-05-01T19:1" << false << qint64(0);
    }
    void historyTimes()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, seconds);
        bool ok = !valid;
        const qint64 value = historyTimeSeconds(text, &ok);
        QCOMPARE(ok, valid);
        if (valid)
            QCOMPARE(value, seconds);
    }
};

QUILLMARK_TEST_MAIN(TestBaseline)
#include "test_baseline.moc"
