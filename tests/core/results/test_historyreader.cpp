// Reading the results history by column name: RFC 4180 text with its quotes, records cut
// off by a crash, files with fewer or more columns than the program writes, and a file of
// the first release extended by the appender without losing anything.
#include "csvreader.h"
#include "results/csvfields.h"
#include "results/historyfile.h"
#include "results/historyreader.h"
#include "results/historyrecord.h"
#include "testenvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// A missing or unreadable file gives the same empty array as an empty file, so a test that depends
// on the content has to check for it first.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so a second call on the same path replaces the whole file. The QFile is
// closed when the function returns, so the bytes are flushed before anything reads the path again.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every record of the table, its fields looked up by the names given.
QList<QStringList> recordsByName(const HistoryTable &table, const QStringList &names)
{
    QList<QStringList> records;
    for (qsizetype r = 0; r < table.size(); ++r) {
        // A name the table lacks gives column -1, which field() answers with an empty string. Each
        // list therefore has exactly as many fields as there are names: the header "a,c" with the
        // record "1,3", asked for a, b, c, gives "1", "", "3". It also means that this helper
        // hides short records and extra columns.
        QStringList fields;
        for (const QString &name : names)
            fields << table.field(r, table.column(name));
        records << fields;
    }
    return records;
}

// A table read for a few columns holds what the whole table holds, for each choice of them
// (none, the first, one in the middle and past the last, all): every field, its bytes, the
// records' lines and the length read. So does each read from a file a few bytes at a time,
// its records and quoted fields falling across the pieces.
void compareWithIndexed(const QByteArray &bytes, const HistoryTable &whole)
{
    const QStringList header = whole.header();
    const QList<QStringList> choices = {
        {}, {header.value(0)}, {header.value(1), QStringLiteral("none")}, header};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.csv"));
    QVERIFY(writeFile(path, bytes));
    QList<HistoryTable> tables;
    for (const QStringList &indexed : choices) {
        tables << HistoryTable::fromBytes(bytes, indexed);
        for (qint64 piece : {1, 2, 5, 64}) {
            HistoryTable::setPieceBytes(piece);
            tables << HistoryTable::readFile(path, indexed);
        }
        HistoryTable::setPieceBytes(1 << 20);
    }
    for (const HistoryTable &table : tables) {
        QCOMPARE(table.header(), header);
        QCOMPARE(table.size(), whole.size());
        QCOMPARE(table.completeLength(), whole.completeLength());
        for (qsizetype r = 0; r < whole.size(); ++r) {
            QCOMPARE(table.fieldCount(r), whole.fieldCount(r));
            QCOMPARE(table.rawRecord(r), whole.rawRecord(r));
            QCOMPARE(table.lineOf(r), whole.lineOf(r));
            for (int c = -1; c <= whole.fieldCount(r); ++c)
                QCOMPARE(table.rawField(r, c), whole.rawField(r, c));
        }
    }
}

JobEnd newJobEnd()
{
    JobEnd end;
    end.endedAt = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0), QTimeZone(3600));
    end.job.status = StatusFinished;
    end.job.game = Game::Warhead64;
    end.job.width = QStringLiteral("1920");
    end.job.height = QStringLiteral("1080");
    end.results = runResultsOf({QStringLiteral("45.10"), QStringLiteral("45.20")}, {});
    end.machine.cpu = QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor");
    end.machine.graphicsDriver = QStringLiteral("nvidia 545.29.06");
    end.programVersion = QStringLiteral("1.1");
    return end;
}

} // namespace

class TestHistoryReader : public QObject
{
    Q_OBJECT

private slots:
    void recordsAreReadByName_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("records"); // columns a, b, c

        QTest::newRow("CR LF") << QByteArray("a,b,c\r\n1,2,3\r\n4,5,6\r\n")
                               << QList<QStringList>{{"1", "2", "3"}, {"4", "5", "6"}};
        QTest::newRow("LF only") << QByteArray("a,b,c\n1,2,3\n")
                                 << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("quoted") << QByteArray(
                                       "a,b,c\r\n\"x, y\",\"say \"\"hi\"\"\",\"l1\r\nl2\"\r\n")
                                << QList<QStringList>{{"x, y", "say \"hi\"", "l1\r\nl2"}};
        QTest::newRow("quotes inside unquoted fields")
            << QByteArray("a,b,c\r\n1,x\"\"y\"z,\"3,\"\"4\"\"\"\r\n")
            << QList<QStringList>{{"1", "x\"\"y\"z", "3,\"4\""}};
        QTest::newRow("text after a closing quote")
            << QByteArray("a,b,c\n\"1\"x,\"2\"\"\"y\",\"3\"\r\n")
            << QList<QStringList>{{"1x", "2\"y\"", "3"}};
        QTest::newRow("empty fields") << QByteArray("a,b,c\r\n,,\r\n\"\",,\"\"\r\n")
                                      << QList<QStringList>{{"", "", ""}, {"", "", ""}};
        QTest::newRow("other column order")
            << QByteArray("c,a,b\r\n3,1,2\r\n") << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("column missing")
            << QByteArray("a,c\r\n1,3\r\n") << QList<QStringList>{{"1", "", "3"}};
        QTest::newRow("columns added at the end")
            << QByteArray("a,b,c,d,e\r\n1,2,3,4,5\r\n") << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("record shorter than the header")
            << QByteArray("a,b,c\r\n1\r\n") << QList<QStringList>{{"1", "", ""}};
        QTest::newRow("record cut off by a crash")
            << QByteArray("a,b,c\r\n1,2,3\r\n4,5") << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("cut off inside quotes") << QByteArray("a,b,c\r\n1,2,3\r\n4,\"x\r\n5,6,7\r\n")
                                               << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("cut off after a closing quote")
            << QByteArray("a,b,c\r\n1,2,3\r\n4,\"x\"") << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("zeros of a power cut")
            << QByteArray("a,b,c\r\n1,2,3\r\n") + QByteArray(16, '\0')
            << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("blank lines")
            << QByteArray("a,b,c\r\n\r\n\"\"\r\n1,2,3\r\n") << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "a,b,c\r\n1,2,3\r\n")
                                         << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("UTF-8") << QByteArray("a,b,c\r\nGr\xC3\xB6\xC3\x9F"
                                             "e,\xE2\x9C\x93,\r\n")
                               << QList<QStringList>{
                                      {QString::fromUtf8("Größe"), QString::fromUtf8("✓"), ""}};
        QTest::newRow("header only") << QByteArray("a,b,c\r\n") << QList<QStringList>{};
        QTest::newRow("header cut off") << QByteArray("a,b") << QList<QStringList>{};
        QTest::newRow("nothing") << QByteArray() << QList<QStringList>{};
    }
    void recordsAreReadByName()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, records);
        const HistoryTable table = HistoryTable::fromBytes(bytes);
        QCOMPARE(recordsByName(table, {"a", "b", "c"}), records);
        QCOMPARE(table.column(QStringLiteral("none")), -1);
        QCOMPARE(table.field(0, -1), QString());
        QCOMPARE(table.field(table.size(), 0), QString()); // past the last record
        compareWithIndexed(bytes, table);
    }

    // Files joined end to end, each begun by a byte order mark and its header: the marks,
    // blank lines and repeated headers are no records, wherever they stand. Written back the
    // way the history rewrites a file, the table reads the same again.
    void joinedFilesReadAsOne_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<QStringList>>("records");

        const QByteArray bom("\xEF\xBB\xBF");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("blank line, then a line of byte order marks")
            << QByteArray("\n" + bom + bom + bom + "\n") << QStringList{} << QList<QStringList>{};
        QTest::newRow("blank lines before the marked header")
            << QByteArray("\r\n\n" + bom + "a,b,c\r\n1,2,3\r\n") << abc
            << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("two marks before the header") << QByteArray(bom + bom + "a,b,c\r\n1,2,3\r\n")
                                                     << abc << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("two files joined")
            << QByteArray(bom + "a,b,c\r\n1,2,3\r\n" + bom + "a,b,c\r\n4,5,6\r\n") << abc
            << QList<QStringList>{{"1", "2", "3"}, {"4", "5", "6"}};
        QTest::newRow("three files joined, LF ends and blank lines between")
            << QByteArray(bom + "a,b,c\n1,2,3\n\n" + bom + "a,b,c\n\r\n" + bom +
                          "\"a\",b,\"c\"\n4,5,6\n")
            << abc << QList<QStringList>{{"1", "2", "3"}, {"4", "5", "6"}};
        QTest::newRow("a joined file without a mark")
            << QByteArray(bom + "a,b,c\r\n1,2,3\r\na,b,c\r\n4,5,6\r\n") << abc
            << QList<QStringList>{{"1", "2", "3"}, {"4", "5", "6"}};
        QTest::newRow("mark before a record") << QByteArray("a,b,c\r\n" + bom + "1,2,3\r\n") << abc
                                              << QList<QStringList>{{"1", "2", "3"}};
        QTest::newRow("a header with other columns is a record")
            << QByteArray(bom + "a,b,c\r\n1,2,3\r\n" + bom + "a,b\r\n") << abc
            << QList<QStringList>{{"1", "2", "3"}, {"a", "b"}};
        QTest::newRow("marks inside fields stay")
            << QByteArray("a,b,c\r\nx" + bom + "," + bom + "y,\"" + bom + "z\"\r\n") << abc
            << QList<QStringList>{{QStringLiteral("x\uFEFF"), QStringLiteral("\uFEFFy"),
                                   QStringLiteral("\uFEFFz")}};
        QTest::newRow("quoted mark at the start of a line stays")
            << QByteArray("a,b,c\r\n\"" + bom + bom + "1\",2,3\r\n") << abc
            << QList<QStringList>{{QStringLiteral("\uFEFF\uFEFF1"), "2", "3"}};
    }
    void joinedFilesReadAsOne()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, header);
        QFETCH(QList<QStringList>, records);

        auto allFields = [](const HistoryTable &table) {
            QList<QStringList> all;
            for (qsizetype r = 0; r < table.size(); ++r) {
                QStringList fields;
                for (int c = 0; c < table.fieldCount(r); ++c)
                    fields << table.field(r, c);
                all << fields;
            }
            return all;
        };
        const HistoryTable table = HistoryTable::fromBytes(bytes);
        QCOMPARE(table.header(), header);
        QCOMPARE(allFields(table), records);
        compareWithIndexed(bytes, table);

        QString text = header.isEmpty() ? QString() : csv::record(header);
        for (const QStringList &fields : records)
            text += csv::record(fields);
        const QByteArray written = "\xEF\xBB\xBF" + text.toUtf8();
        const HistoryTable again = HistoryTable::fromBytes(written);
        QCOMPARE(again.header(), header);
        QCOMPARE(allFields(again), records);
        QCOMPARE(again.completeLength(), written.size());
    }

    // Whatever the program writes, the reader gets back as it was.
    void readsWhatTheWriterWrote()
    {
        const QStringList header = historyHeader();
        JobEnd end = newJobEnd();
        end.job.customCvars = QStringLiteral("r_MotionBlur=0\r\nsay \"fast, please\",\n\"\"");
        end.description = QString::fromUtf8("Größe – ✓, \"quoted\"");
        const QStringList fields = historyRecord(end);
        // The same record goes in twice, since two equal records are two results and neither may
        // be dropped as a duplicate.
        const QByteArray bytes =
            (csv::record(header) + csv::record(fields) + csv::record(fields)).toUtf8();
        const HistoryTable table = HistoryTable::fromBytes(bytes);
        QCOMPARE(table.header(), header);
        QCOMPARE(recordsByName(table, header), QList<QStringList>({fields, fields}));
        QCOMPARE(table.completeLength(), bytes.size());
    }

    void missingFileIsEmptyAndUnreadableFileSaysWhy()
    {
        QTemporaryDir dir;
        QString error;
        // A missing file is an empty history and no error, so the message has to stay empty.
        QCOMPARE(HistoryTable::readFile(dir.filePath(QStringLiteral("none.csv")), &error).size(),
                 0);
        QVERIFY(error.isEmpty());
        // A folder where the file should be cannot be read as a file, even by root.
        QCOMPARE(HistoryTable::readFile(dir.path(), &error).size(), 0);
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(dir.path()) + QStringLiteral(": ")),
                 qPrintable(error));
    }

    // A file of the first release (without the columns added since) is read as it is, then
    // extended: its header gains the new columns at its end, its records keep every field
    // and get empty ones for the new columns, and the new record lands below them.
    void fileOfTheFirstReleaseIsExtendedWithoutLoss()
    {
        const QByteArray original = fileBytes(QFINDTESTDATA("data/history_release_1_0.csv"));
        // Stops here if the data file was not found or is empty; the comparisons below would have
        // nothing to compare.
        QVERIFY(!original.isEmpty());
        const HistoryTable before = HistoryTable::fromBytes(original);
        QCOMPARE(before.size(), 3);
        QCOMPARE(before.header().size(), 41);
        QCOMPARE(before.column(QStringLiteral("graphics_driver")), -1);
        QCOMPARE(before.field(1, before.column(QStringLiteral("status"))),
                 QStringLiteral("Failed"));
        QCOMPARE(before.field(2, before.column(QStringLiteral("console_lines"))),
                 QStringLiteral("r_MotionBlur=0\nsay \"fast, please\""));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        QVERIFY(writeFile(path, original));
        QVERIFY(HistoryFile(path, historyHeader()).append(historyRecord(newJobEnd())));

        const HistoryTable after = HistoryTable::fromBytes(fileBytes(path));
        QCOMPARE(after.header(), historyHeader()); // the old columns first, then the new ones
        QCOMPARE(after.size(), 4);
        // The first three records are looked up by the old header in both tables, so this compares
        // every old field wherever its column now stands.
        QCOMPARE(recordsByName(after, before.header()).mid(0, 3),
                 recordsByName(before, before.header()));
        const QStringList newColumns = {QStringLiteral("graphics_driver"),
                                        QStringLiteral("quillmark_version")};
        QCOMPARE(recordsByName(after, newColumns),
                 QList<QStringList>({{"", ""}, {"", ""}, {"", ""}, {"nvidia 545.29.06", "1.1"}}));
        QCOMPARE(recordsByName(after, historyHeader()).last(), historyRecord(newJobEnd()));

        // Another program's strict reader sees one width in every line.
        bool ok = false;
        // recordsByName reads missing fields as empty and would not notice a record left at its
        // old width, so the widths are checked on the file's text.
        const QList<QStringList> strict = csvreader::read(QString::fromUtf8(fileBytes(path)), &ok);
        QVERIFY(ok);
        for (const QStringList &record : strict)
            QCOMPARE(record.size(), historyHeader().size());

        // The next program run appends without touching what is there.
        const QByteArray extended = fileBytes(path);
        // The header now has all the program's columns, so this append has no reason to rewrite
        // the file: the earlier bytes must still be there, unchanged, at its start.
        QVERIFY(HistoryFile(path, historyHeader()).append(historyRecord(newJobEnd())));
        QVERIFY(fileBytes(path).startsWith(extended));
    }

    // A file with columns the program does not know (a later release's, or reordered by
    // hand) keeps them; the program's record goes in by name.
    void fileWithOtherColumnsKeepsThem()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        QVERIFY(writeFile(path, "b,later,a\r\n2,x,1\r\n"));
        // The values arrive in the program's order, a=3 and b=4, and are placed by the file's
        // header "b,later,a": 4, then an empty field for the unknown column, then 3.
        QVERIFY(HistoryFile(path, {QStringLiteral("a"), QStringLiteral("b")})
                    .append({QStringLiteral("3"), QStringLiteral("4")}));
        QCOMPARE(fileBytes(path), QByteArray("b,later,a\r\n2,x,1\r\n4,,3\r\n"));

        // Reordered, and missing one of the program's columns: that one goes at the end.
        QVERIFY(writeFile(path, "b,a\n2,1\n"));
        // Adding column c means rewriting the file: the LF ends become CR LF, the old record "2,1"
        // gains an empty field, and the new one is placed as b=4, a=3, c=5.
        QVERIFY(HistoryFile(path, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
                    .append({QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
        QCOMPARE(fileBytes(path), QByteArray("b,a,c\r\n2,1,\r\n4,3,5\r\n"));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QUILLMARK_TEST_MAIN(TestHistoryReader)
#include "test_historyreader.moc"
