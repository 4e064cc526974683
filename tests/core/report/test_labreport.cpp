// Several machines' results histories side by side: records grouped by settings and told
// apart by the machine columns (not by file), the latest record of each kept, the fastest as
// 100 %, settings of one machine listed apart, and the page's text escaped.
#include "labhistories.h"
#include "report/labreport.h"
#include "results/historyreader.h"
#include "testenvironment.h"

#include <QTest>

class TestLabReport : public QObject
{
    Q_OBJECT

private slots:
    void machinesSideBySide()
    {
        const QString high = QStringLiteral("V:V:V 1920x1080 (island/benchmark_gpu) 3runs");
        const QString low = QStringLiteral("L:L:L 1280x720 (island/benchmark_gpu) 3runs");
        // Two files of one machine (an old and a new copy) and one of another; a failed
        // record and a setting only the second machine ran.
        HistoryFields failed = labRecord(QStringLiteral("Ryzen 7 5800X"), low, QString());
        failed[QStringLiteral("status")] = QStringLiteral("Failed");
        const HistoryTable a1 = HistoryTable::fromBytes(
            historyOf({labRecord(QStringLiteral("Ryzen 7 5800X"), high, QStringLiteral("40.00"),
                                 QStringLiteral("2026-11-01T20:00:00+01:00")),
                       failed}));
        const HistoryTable a2 = HistoryTable::fromBytes(
            historyOf({labRecord(QStringLiteral("Ryzen 7 5800X"), high, QStringLiteral("50.00"))}));
        const HistoryTable b = HistoryTable::fromBytes(
            historyOf({labRecord(QStringLiteral("Core i5-12400"), high, QStringLiteral("45.00")),
                       labRecord(QStringLiteral("Core i5-12400"), low, QStringLiteral("90.00"))}));
        const LabReport report =
            labReport({{"a/results.csv", &a1}, {"a-new/results.csv", &a2}, {"b/results.csv", &b}});

        QCOMPARE(report.machines.size(), 2);
        QCOMPARE(report.machines.at(0).sources,
                 QStringList({"a/results.csv", "a-new/results.csv"}));
        QCOMPARE(report.compared.size(), 1);
        const LabSettings &compared = report.compared.first();
        QCOMPARE(compared.description, high);
        // The later record of machine 1 (50 FPS), first as the fastest.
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
        QVERIFY(html.contains(QStringLiteral("<td class=\"num\">100.0 %</td>"
                                             "<td class=\"num\">fastest</td>")));
        QVERIFY(html.contains(QStringLiteral("<td class=\"num\">90.0 %</td>"
                                             "<td class=\"num\">-10.0 %</td>")));
        QVERIFY(html.contains(QStringLiteral("<h2>On one machine only</h2>")));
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
        const HistoryTable c = HistoryTable::fromBytes(
            historyOf({named("lab-c", "30.00", same),
                       named("lab-c", "35.00", QStringLiteral("Ryzen 9 7950X")),
                       labRecord(same, high, QStringLiteral("20.00"))}));
        const LabReport report = labReport({{"a.csv", &a}, {"b.csv", &b}, {"c.csv", &c}});

        QCOMPARE(report.machines.size(), 5);
        QStringList names;
        for (int machine = 0; machine < report.machines.size(); ++machine)
            names << labMachineName(report, machine);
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
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QVERIFY(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
        QVERIFY(html.contains(QStringLiteral("a &amp; b")));
    }
};

QUILLMARK_TEST_MAIN(TestLabReport)
#include "test_labreport.moc"
