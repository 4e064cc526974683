// Several machines' results histories side by side: records grouped by settings and told
// apart by the machine columns (not by file), the latest record of each kept, the fastest as
// 100 %, settings of one machine listed apart, and the page's text escaped.
#include "labhistories.h"
#include "report/labreport.h"
#include "results/historyreader.h"
#include "testenvironment.h"

#include <QTest>

// Builds small results histories in memory, hands them to labReport under invented file names, and
// checks the report that comes back; several tests also check the page labReportHtml makes from
// it. The path is the same throughout: labRecord gives the fields of one record, historyOf turns
// records into the bytes of a file, and HistoryTable::fromBytes reads them in again. Results point
// to their machine by its index in report.machines, and the number shown in a name is that index
// plus one. Qt Test fills the rows of a slot ending in _data first, then runs its partner once per
// row. The class holds no state, so the tests need no order.
class TestLabReport : public QObject
{
    Q_OBJECT

private slots:
    void machinesSideBySide()
    {
        const QString high = QStringLiteral("V:V:V 1920x1080 (island/benchmark_gpu) 3runs");
        const QString low = QStringLiteral("L:L:L 1280x720 (island/benchmark_gpu) 3runs");
        // Within one file the later record of a setting counts; a failed record is not one.
        // The first machine's newest record is two days older than the second's.
        HistoryFields failed = labRecord(QStringLiteral("Ryzen 7 5800X"), low, QString());
        // This is the first machine's one record at the low setting. As it does not count, that
        // setting is left with the second machine alone, which is why report.single holds one
        // entry and its result names machine 1.
        failed[QStringLiteral("status")] = QStringLiteral("Failed");
        // The 50.00 row comes first but ended on 2026-12-01, the time labRecord gives when none is
        // passed; the 40.00 row below it ended a month earlier. Choosing by row order instead of
        // by ended_at would keep 40.00 and fail the check of the mean.
        const HistoryTable a = HistoryTable::fromBytes(historyOf(
            {labRecord(QStringLiteral("Ryzen 7 5800X"), high, QStringLiteral("50.00")),
             labRecord(QStringLiteral("Ryzen 7 5800X"), high, QStringLiteral("40.00"),
                       QStringLiteral("2026-11-01T20:00:00+01:00")),
             failed}));
        const HistoryTable b = HistoryTable::fromBytes(historyOf(
            {labRecord(QStringLiteral("Core i5-12400"), high, QStringLiteral("45.00"),
                       QStringLiteral("2026-12-03T20:00:00+01:00")),
             labRecord(QStringLiteral("Core i5-12400"), low, QStringLiteral("90.00"),
                       QStringLiteral("2026-12-03T21:00:00+01:00"))}));
        // The tables are passed by address, so each must be a named local that outlives the call.
        const LabReport report = labReport({{"a/results.csv", &a}, {"b/results.csv", &b}});

        QCOMPARE(report.machines.size(), 2);
        QCOMPARE(report.machines.at(0).source, QStringLiteral("a/results.csv"));
        QCOMPARE(report.machines.at(0).newestAt, QStringLiteral("2026-12-01T20:00:00+01:00"));
        // From 1 December 20:00 to the other machine's newest record on 3 December 21:00 is 49
        // hours, past the one day that the page's note names. Staleness is measured against the
        // newest record of the whole report, so the second machine cannot be stale here.
        QVERIFY(report.machines.at(0).stale);
        QVERIFY(!report.machines.at(1).stale);
        QVERIFY(report.notes.isEmpty());
        QCOMPARE(report.compared.size(), 1);
        const LabSettings &compared = report.compared.first();
        QCOMPARE(compared.description, high);
        QCOMPARE(compared.results.size(), 2);
        QCOMPARE(compared.results.at(0).machine, 0);
        QCOMPARE(compared.results.at(0).mean, 50.0);
        QCOMPARE(compared.results.at(0).runs, 3);
        QCOMPARE(compared.results.at(0).spreadPercent, 1.0);
        QCOMPARE(compared.results.at(0).low1, std::optional<double>(40.0));
        QCOMPARE(compared.results.at(1).mean, 45.0);
        QCOMPARE(report.single.size(), 1);
        QCOMPARE(report.single.first().results.first().machine, 1);

        const QString html = QString::fromUtf8(labReportHtml(report));
        // Shares are taken of the fastest mean: 50.00 of 50.00 is 100.0 %, and 45.00 of 50.00 is
        // 90.0 %, shown with its distance of -10.0 %.
        QVERIFY(html.contains(QStringLiteral("<td class=\"num\">100.0 %</td>"
                                             "<td class=\"num\">fastest</td>")));
        QVERIFY(html.contains(QStringLiteral("<td class=\"num\">90.0 %</td>"
                                             "<td class=\"num\">-10.0 %</td>")));
        QVERIFY(html.contains(QStringLiteral("<h2>On one machine only</h2>")));
        QCOMPARE(html.count(QStringLiteral("more than a day older than the newest record")), 1);
    }

    // A file that restates another machine's facts is a machine of its own, under its own
    // file and marked; the other machine keeps its own result.
    void aFileCannotSpeakForAnother()
    {
        const QString high = QStringLiteral("V:V:V 1920x1080 3runs");
        HistoryFields own = labRecord(QStringLiteral("Ryzen 7 5800X"), high, QStringLiteral("50.00"));
        own[QStringLiteral("machine_name")] = QStringLiteral("lab-1");
        HistoryFields claimed = own;
        // The mean, its range and the runs change together. With fps_min left above the new mean,
        // the record would be dropped as outside its range and the test would no longer have two
        // results to tell apart.
        claimed[QStringLiteral("fps_mean")] = claimed[QStringLiteral("fps_min")] =
            claimed[QStringLiteral("fps_max")] = QStringLiteral("10.00");
        claimed[QStringLiteral("run_fps")] = QStringLiteral("10.00;10.00;10.00");
        // One day newer than the other file's record: if the two were merged as one machine, the
        // latest record would win and 10.00 would replace 50.00.
        claimed[QStringLiteral("ended_at")] = QStringLiteral("2026-12-02T20:00:00+01:00");
        const HistoryTable lab1 = HistoryTable::fromBytes(historyOf({own}));
        const HistoryTable other = HistoryTable::fromBytes(historyOf({claimed}));
        const LabReport report =
            labReport({{"lab-1/results.csv", &lab1}, {"lab-2/results.csv", &other}});

        QCOMPARE(report.machines.size(), 2);
        // The mark goes both ways, since the records alone do not tell which file the machine
        // belongs to. Both machines are called lab-1, so the shown name needs its number as well.
        QCOMPARE(report.machines.at(0).sameAs, QStringList{"lab-2/results.csv"});
        QCOMPARE(report.machines.at(1).sameAs, QStringList{"lab-1/results.csv"});
        QCOMPARE(labMachineName(report, 0), QStringLiteral("lab-1 (Machine 1)"));
        const LabSettings &compared = report.compared.first();
        QCOMPARE(compared.results.at(0).machine, 0);
        QCOMPARE(compared.results.at(0).mean, 50.0);
        QCOMPARE(compared.results.at(1).mean, 10.0);
        QVERIFY(QString::fromUtf8(labReportHtml(report))
                    .contains(QStringLiteral("its records name the same machine as those of "
                                             "<bdi>lab-2/results.csv</bdi>")));
    }

    // A record whose figures are no frame rates is named with its line and not used; the
    // rest of the file still counts.
    void figuresThatAreNoFrameRates_data()
    {
        // The column to overwrite in an otherwise good record, its new value, and the start of the
        // note expected after the file name and line.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");

        // 1e308 is a finite double, so a check for infinity alone would let it through; an upper
        // limit is needed too.
        QTest::newRow("huge") << "fps_mean" << "1e308" << "fps_mean \"1e308\" is not a frame rate";
        // Every ordering comparison with NaN is false, so a check that only asks whether the mean
        // is below the minimum or above the maximum would not catch it.
        QTest::newRow("nan") << "fps_mean" << "nan" << "fps_mean \"nan\" is not a frame rate";
        // An infinite maximum still has the mean of 30.00 below it, so the range check passes and
        // the field must be checked by itself.
        QTest::newRow("inf") << "fps_max" << "inf" << "fps_max \"inf\" is not a frame rate";
        QTest::newRow("negative run") << "run_fps" << "30.00;-30.00;30.00"
                                      << "run_fps \"30.00;-30.00;30.00\" is not a frame rate";
        QTest::newRow("outside its range")
            << "fps_min" << "35.00" << "fps_mean 30.00 lies outside fps_min 35.00";
        QTest::newRow("play time") << "run_play_times" << "0s;0s;0s"
                                   << "run_play_times \"0s;0s;0s\" is not a play time";
        QTest::newRow("no time") << "ended_at" << "yesterday" << "ended_at \"yesterday\" is not a time";
        QTest::newRow("the future") << "ended_at" << "2099-01-01T00:00:00Z"
                                    << "ended_at 2099-01-01T00:00:00Z lies in the future";
    }
    void figuresThatAreNoFrameRates()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, named);

        const QString high = QStringLiteral("V:V:V 1920x1080 3runs");
        HistoryFields bad = labRecord(QStringLiteral("Core i5-12400"), high, QStringLiteral("30.00"));
        bad[column] = value;
        const HistoryTable good = HistoryTable::fromBytes(
            historyOf({labRecord(QStringLiteral("Ryzen 7 5800X"), high, QStringLiteral("50.00"))}));
        const HistoryTable other = HistoryTable::fromBytes(historyOf(
            {labRecord(QStringLiteral("Core i5-12400"), QStringLiteral("L"), QStringLiteral("60.00")),
             bad}));
        const LabReport report = labReport({{"good.csv", &good}, {"other.csv", &other}});

        QCOMPARE(report.notes.size(), 1);
        // The end of the expected text is cut from the note itself, so only the start is really
        // compared, while a failure still prints the note. The next check covers the ending.
        QCOMPARE(report.notes.first(),
                 QStringLiteral("other.csv: line 3: %1").arg(named) +
                     report.notes.first().mid(QStringLiteral("other.csv: line 3: ").size() +
                                              named.size()));
        QVERIFY(report.notes.first().endsWith(QStringLiteral("; the record was not used")));
        // The bad record was the second machine's only one at the shared setting. Without it each
        // machine has one setting to itself: nothing to compare, two single entries.
        QCOMPARE(report.compared.size(), 0);
        QCOMPARE(report.single.size(), 2);
        QCOMPARE(report.single.first().results.first().mean, 50.0);
    }

    // Names that look alike are told apart: a direction override is written out, and names
    // that differ only in compatibility forms, case or invisible characters get numbers.
    void lookAlikeNames_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("shown");

        // Written out, the override already makes the two names look different, so neither gets a
        // number.
        QTest::newRow("override") << "lab-2" << QStringLiteral("\u202E2-bal")
                                  << QStringList{"lab-2", "[U+202E]2-bal"};
        QTest::newRow("full width") << "lab-2" << QStringLiteral("\uFF4C\uFF41\uFF42-2")
                                    << QStringList{"lab-2 (Machine 1)",
                                                   QStringLiteral("\uFF4C\uFF41\uFF42-2 (Machine 2)")};
        // The invisible character stays in the shown name; only the numbers tell the two apart.
        QTest::newRow("zero width") << "lab-2" << QStringLiteral("lab\u200B-2")
                                    << QStringList{"lab-2 (Machine 1)",
                                                   QStringLiteral("lab\u200B-2 (Machine 2)")};
        QTest::newRow("case") << "lab-2" << "LAB-2"
                              << QStringList{"lab-2 (Machine 1)", "LAB-2 (Machine 2)"};
    }
    void lookAlikeNames()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, shown);

        const QString high = QStringLiteral("V:V:V 1920x1080 3runs");
        HistoryFields a = labRecord(QStringLiteral("Ryzen 7 5800X"), high, QStringLiteral("12.00"));
        a[QStringLiteral("machine_name")] = first;
        // A copy of the first record, so nothing but the machine name separates the two machines.
        HistoryFields b = a;
        b[QStringLiteral("machine_name")] = second;
        const HistoryTable one = HistoryTable::fromBytes(historyOf({a}));
        const HistoryTable two = HistoryTable::fromBytes(historyOf({b}));
        const LabReport report = labReport({{"a.csv", &one}, {"b.csv", &two}});
        QCOMPARE(report.names, shown);
        // Every outside text is isolated from what stands around it, in HTML and in SVG.
        const QString html = QString::fromUtf8(labReportHtml(report));
        QVERIFY(html.contains(QStringLiteral("<bdi>") + shown.at(1).toHtmlEscaped() +
                              QStringLiteral("</bdi> <b>12.00 FPS</b>")));
        // An SVG title holds plain text and cannot contain a bdi element, so the isolate
        // characters U+2068 and U+2069 do its work there.
        QVERIFY(html.contains(QStringLiteral("<title>\u2068") + shown.at(1).toHtmlEscaped() +
                              QStringLiteral("\u2069: 12.00 FPS</title>")));
        QVERIFY(!html.contains(QChar(0x202E)));
    }

    // A field of a megabyte is shown cut, once per setting, and the page stays small.
    void longFieldsAreCut()
    {
        const QString huge(1000000, QLatin1Char('x'));
        const HistoryTable a = HistoryTable::fromBytes(
            historyOf({labRecord(QStringLiteral("Ryzen 7 5800X"), huge, QStringLiteral("50.00"))}));
        // Here the long text is the processor as well as the setting, so both kinds of field must
        // be cut.
        const HistoryTable b = HistoryTable::fromBytes(
            historyOf({labRecord(huge, huge, QStringLiteral("40.00"))}));
        const LabReport report = labReport({{"a.csv", &a}, {"b.csv", &b}});
        QCOMPARE(report.compared.size(), 1);
        const QByteArray html = labReportHtml(report);
        // A single uncut copy of the field would already exceed this limit ten times over.
        QVERIFY2(html.size() < 100000, QByteArray::number(html.size()).constData());
        QVERIFY(html.contains("... (cut: 1000000 characters)"));
    }

    // Two machines of the same make stay apart by the names a lab's run gave them; a machine
    // renamed after a rebuild and a machine without a name are told apart by number.
    void namedMachinesOfOneMake()
    {
        const QString high = QStringLiteral("V:V:V 1920x1080 3runs");
        const auto named = [&high](const QString &name, const QString &mean, const QString &cpu) {
            HistoryFields record = labRecord(cpu, high, mean);
            record[QStringLiteral("machine_name")] = name;
            return record;
        };
        const QString same = QStringLiteral("Ryzen 7 5800X");
        const HistoryTable a = HistoryTable::fromBytes(historyOf({named("lab-a", "50.00", same)}));
        const HistoryTable b = HistoryTable::fromBytes(historyOf({named("lab-b", "40.00", same)}));
        // One file with three machines: the same name on two processors, and a record without a
        // name whose processor matches lab-c's first. None of them may be merged.
        const HistoryTable c = HistoryTable::fromBytes(
            historyOf({named("lab-c", "30.00", same),
                       named("lab-c", "35.00", QStringLiteral("Ryzen 9 7950X")),
                       labRecord(same, high, QStringLiteral("20.00"))}));
        const LabReport report = labReport({{"a.csv", &a}, {"b.csv", &b}, {"c.csv", &c}});

        QCOMPARE(report.machines.size(), 5);
        QStringList names;
        for (int machine = 0; machine < report.machines.size(); ++machine)
            names << labMachineName(report, machine);
        // A number is added only where a name occurs twice; a machine without a name has just its
        // number.
        QCOMPARE(names, QStringList({"lab-a", "lab-b", "lab-c (Machine 3)", "lab-c (Machine 4)",
                                     "Machine 5"}));
        QCOMPARE(report.compared.first().results.size(), 5);
    }

    // Outside text reads as text: a machine name with markup.
    void textIsEscaped()
    {
        const HistoryTable table = HistoryTable::fromBytes(
            historyOf({labRecord(QStringLiteral("<script>alert(1)</script>"),
                                 QStringLiteral("a & b"), QStringLiteral("30.00"))}));
        const QString html = QString::fromUtf8(labReportHtml(labReport({{"x.csv", &table}})));
        // This also fails if the page ever gets a plain script element of its own.
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QVERIFY(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
        QVERIFY(html.contains(QStringLiteral("a &amp; b")));
    }
};

// The class is declared in a .cpp file, so moc's output must be included after it, or its
// meta-object code is missing at link time.
QUILLMARK_TEST_MAIN(TestLabReport)
#include "test_labreport.moc"
