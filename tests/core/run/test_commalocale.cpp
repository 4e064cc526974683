// The stored files read and written under a locale whose numbers have a comma: Qt sets the C
// library's locale from the user's as the application starts, and a reader that followed it
// would read "47.86" as 47 and refuse every figure of a good history.
#include "commalocale.h"
#include "labhistories.h"
#include "queue/queuefile.h"
#include "report/labreport.h"
#include "results/foreignhistory.h"
#include "results/historycolumns.h"
#include "results/historyrecord.h"
#include "run/runjournal.h"
#include "testenvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cstdlib>

class CommaLocaleTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString written(const QString &name, const QByteArray &bytes)
    {
        return writtenFile(dir.filePath(name), bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(commalocale::compileInto(dir.path()));
        qputenv("LOCPATH", QFile::encodeName(dir.path()));
        QVERIFY(std::setlocale(LC_ALL, commalocale::Name));
        // The locale took: the C library's own reader stops at the point.
        QCOMPARE(std::strtod("47.86", nullptr), 47.0);
    }

    void cleanupTestCase() { std::setlocale(LC_ALL, "C"); }

    // Each reader of stored figures gets the figures as they were written.
    void storedFiguresReadTheSame_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::newRow("another machine's history (--baseline, \"Add machines...\")") << "foreign";
        QTest::newRow("lab report of two machines") << "lab";
        QTest::newRow("run journal") << "journal";
        QTest::newRow("history record written") << "record";
    }
    void storedFiguresReadTheSame()
    {
        QFETCH(QString, reader);
        const QString description = QStringLiteral("V:V:V 1920x1080 3runs");
        HistoryFields record =
            labRecord(QStringLiteral("Core i5-12400"), description, QStringLiteral("47.86"));
        record.insert(QStringLiteral("run_fps"), QStringLiteral("47.86;47.70;48.02"));
        record.insert(QStringLiteral("run_play_times"), QStringLiteral("41.20s;40.95s;40.91s"));
        if (reader == QLatin1String("foreign")) {
            const QString path = written(QStringLiteral("own.csv"), historyOf({record, record}));
            const ForeignHistory history = readForeignHistory(
                path, {historycolumn::status, historycolumn::runFps, historycolumn::endedAt});
            QCOMPARE(history.refusal, QString());
            QCOMPARE(history.problems, QStringList());
            QCOMPARE(history.table.size(), 2);
            for (qsizetype i = 0; i < history.table.size(); ++i)
                QCOMPARE(figureProblem(history.table, i, true), QString());
        } else if (reader == QLatin1String("lab")) {
            const HistoryFields other =
                labRecord(QStringLiteral("Ryzen 7 5800X"), description, QStringLiteral("52.25"));
            const LabReport report =
                labReportOfFiles({written(QStringLiteral("a.csv"), historyOf({record})),
                                  written(QStringLiteral("b.csv"), historyOf({other}))});
            QVERIFY2(report.notes.isEmpty(), qPrintable(report.notes.join(QLatin1Char('\n'))));
            QCOMPARE(report.machines.size(), 2);
            QCOMPARE(report.compared.size(), 1);
        } else if (reader == QLatin1String("journal")) {
            JournalRow row;
            row.job = parseQueueFile(R"({"jobs": [{"demoloops": 3}]})", QStringLiteral("q.json"))
                          .jobs.value(0);
            row.job.status = StatusFinished;
            row.results = runResultsOf({"47.86", "47.70", "48.02"}, {"41.20s", "40.95s", "40.91"});
            RunJournal journal;
            journal.writtenAt = QDateTime::currentDateTime();
            journal.rows = {row};
            RunJournal read;
            QString why;
            QVERIFY2(parseJournal(journalBytes(journal), &read, &why), qPrintable(why));
            QCOMPARE(read.rows.size(), 1);
            QVERIFY(read.rows.first().results.has_value());
            QCOMPARE(read.rows.first().results->frameRates(), row.results->frameRates());
            QCOMPARE(read.rows.first().results->fpsTexts(), row.results->fpsTexts());
        } else {
            JobEnd end;
            end.job.status = StatusFinished;
            end.results = runResultsOf({"47.86", "47.70", "48.02"}, {"41.20s", "40.95s", "40.91s"});
            const QStringList fields = historyRecord(end);
            const QStringList header = historyHeader();
            QCOMPARE(fields.at(header.indexOf(QStringLiteral("run_fps"))),
                     QStringLiteral("47.86;47.70;48.02"));
            QCOMPARE(fields.at(header.indexOf(QStringLiteral("fps_mean"))),
                     QStringLiteral("47.86"));
        }
    }
};

QUILLMARK_TEST_MAIN(CommaLocaleTest)
#include "test_commalocale.moc"
