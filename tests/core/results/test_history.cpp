// The results history file: CSV quoting, the record of one ended job (golden file), the
// appending file with its header, a record cut off by a crash, and an unwritable file.
#include "csvreader.h"
#include "results/csvfields.h"
#include "results/historyfile.h"
#include "results/historyreader.h"
#include "results/historyrecord.h"
#include "results/resultverdict.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QStringList> readRecords(const QString &path)
{
    bool ok = false;
    const QList<QStringList> records = csvreader::read(QString::fromUtf8(fileBytes(path)), &ok);
    return ok ? records : QList<QStringList>{{QStringLiteral("<malformed>")}};
}

// A job as the queue holds it after a run of three: every option set away from its default.
JobEnd sampleEnd()
{
    JobEnd end;
    end.endedAt = QDateTime(QDate(2024, 5, 1), QTime(21, 14, 3), QTimeZone(2 * 3600));
    end.startedAt = end.endedAt.addSecs(-151);
    end.recordId = QStringLiteral("5f0b8c1e-2d4a-4e7b-9a6c-3b1d7e9f0a24");
    end.frameTimeFiles = {QStringLiteral("frametimes/crysis_2024-05-01_21-14-03-job1-run1.csv"),
                          QStringLiteral("frametimes/crysis_2024-05-01_21-14-03-job1-run2.csv")};
    BenchmarkJob &job = end.job;
    job.status = StatusFinished;
    job.sysSpecTexture = 3;
    job.sysSpecObjectDetail = 2;
    job.sysSpecShadows = 1;
    job.sysSpecPhysics = 0;
    job.sysSpecShading = 3;
    job.sysSpecVolumetricEffects = 2;
    job.sysSpecGameEffects = 1;
    job.sysSpecPostProcessing = 0;
    job.sysSpecParticles = 3;
    job.sysSpecWater = 2;
    job.sysSpecSound = 1;
    job.antialias = 4;
    job.width = QStringLiteral("1920");
    job.height = QStringLiteral("1080");
    job.dxLevel = DirectXLevel::DX10;
    job.vsync = 1;
    job.demoLoops = 3;
    job.timeOfDay = 14;
    job.game = Game::Warhead64;
    job.variant.startsWith = QStringLiteral("GE-Proton9-20");
    job.variant.environment =
        QStringList{QStringLiteral("PROTON_USE_WINED3D=1"), QStringLiteral("mesa_glthread=true")};
    job.level = QStringLiteral("ambush");
    job.demoName = QStringLiteral("warhead_demo2");
    job.demoInAppDir = true;
    job.takeScreenshot = true;
    job.screenshotFrame = -250;
    job.customCvars = QStringLiteral("r_MotionBlur=0\nsay \"fast, please\"");
    end.description = QStringLiteral("Warhead 64bit - V:H:M:L:V:H:M:L:V:H:M 1920x1080 8xQ DX 10 "
                                     "Vsync (ambush/warhead_demo2) 3runs ");
    end.results = runResultsOf(
        {QStringLiteral("48.54"), QStringLiteral("48.84"), QStringLiteral("48.89")},
        {QStringLiteral("41.20s"), QStringLiteral("40.95s"), QStringLiteral("40.91s")});
    end.machine = {QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                   QStringLiteral("Linux 6.1.0-18-amd64"),
                   QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor"),
                   QStringLiteral("32011"),
                   QStringLiteral("NVIDIA Corporation GA104 [GeForce RTX 3070] (rev a1)"),
                   QStringLiteral("nvidia 535.154.05"),
                   QStringLiteral("lab-3")};
    end.stack = {QStringLiteral("GE-Proton9-20"), QStringLiteral("GE-Proton9-20"),
                 QStringLiteral("v2.3"), QString()};
    end.wineVersion = QStringLiteral("wine-8.0 (Debian 8.0~repack-4)");
    end.programVersion = QStringLiteral("1.0");
    // Frame times of three runs too short for the 0.1 % figures.
    end.frameValues = {{"48.60", "48.80", "48.95"},
                       {"40.12", "41.00", "39.87"},
                       {"", "", ""},
                       {"1.93", "1.87", "2.01"},
                       {"3", "0", "12"},
                       {"35.10", "36.02", "34.77"},
                       {"", "", ""},
                       {"999", "998", "997"}};
    end.verdict = judgeResult({48.54, 48.84, 48.89}, false, 3.0, {});
    end.finishNote = QStringLiteral("steady after 3 runs (spread 0.4 %)");
    end.runLoads = {RunLoad{true, 0.04, QStringLiteral("make"), 0.03}, RunLoad(),
                    RunLoad{true, 0.25, QStringLiteral("firefox"), 0.2}};
    end.machineNotes = {QStringLiteral("The machine runs on battery: it may slow down to save "
                                       "power."),
                        QStringLiteral("Only 900 MiB of memory is free: the game may have to "
                                       "wait for the disk.")};
    // Three runs' sensors: the third throttled; the processor's temperature not read.
    const auto run = [](double clock, double temperature, bool throttled) {
        RunSensors sensors;
        sensors.figures = {{"gpu0.clock", SensorKind::Clock, clock - 50, clock, clock + 20},
                           {"gpu0.temp", SensorKind::Temperature, 60, temperature, 99},
                           {"cpu.clock", SensorKind::Clock, 3800, 4012.5, 4200}};
        sensors.throttled = throttled;
        return sensors;
    };
    end.runSensors = {run(2450, 71, false), run(2440, 75.5, false), run(2100, 88, true)};
    end.sensorNotes = {
        QStringLiteral("no CPU temperature (no k10temp, zenpower or coretemp hwmon)")};
    return end;
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAreQuotedOnlyWhereNeeded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "48.54"
                               << "48.54";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks stay") << " a b "
                                     << " a b ";
        QTest::newRow("comma") << "48.54, 48.84"
                               << "\"48.54, 48.84\"";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        QTest::newRow("unicode") << QString::fromUtf8("Größe – ✓")
                                 << QString::fromUtf8("Größe – ✓");
        // At the start of a line the history reader passes over a byte order mark.
        QTest::newRow("leading byte order mark")
            << QStringLiteral("\uFEFFa") << QStringLiteral("\"\uFEFFa\"");
        QTest::newRow("byte order mark inside")
            << QStringLiteral("a\uFEFF") << QStringLiteral("a\uFEFF");
    }
    void fieldsAreQuotedOnlyWhereNeeded()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(csv::field(text), field);
        // Whatever the text, a reader gets it back.
        bool ok = false;
        const auto records = csvreader::read(csv::record({text, text}), &ok);
        QVERIFY(ok);
        QCOMPARE(records, QList<QStringList>({{text, text}}));
    }

    void recordOfAnEndedJobMatchesTheGoldenFile()
    {
        const JobEnd end = sampleEnd();
        QCOMPARE(historyRecord(end).size(), historyHeader().size());
        const QByteArray written =
            (csv::record(historyHeader()) + csv::record(historyRecord(end))).toUtf8();
        const QByteArray golden = fileBytes(QFINDTESTDATA("data/history_record.ref"));
        if (written != golden) {
            // Left beside the test for a look (or to become the new golden file).
            QFile out(QDir::currentPath() + QStringLiteral("/history_record.out"));
            if (out.open(QIODevice::WriteOnly))
                out.write(written);
        }
        QVERIFY(!golden.isEmpty());
        QCOMPARE(written, golden);
    }

    void failedJobKeepsItsReasonAndNoRates()
    {
        JobEnd end = sampleEnd();
        end.job.status = StatusFailed;
        end.reason = QStringLiteral("Aborted");
        end.results = RunResults();
        end.frameValues.clear();
        const QStringList header = historyHeader();
        const QStringList fields = historyRecord(end);
        const auto column = [&](const char *name) {
            return fields.at(header.indexOf(QLatin1String(name)));
        };
        QCOMPARE(column("status"), QStringLiteral("Failed"));
        QCOMPARE(column("failure_reason"), QStringLiteral("Aborted"));
        for (const char *name :
             {"run_fps", "run_play_times", "fps_mean", "fps_min", "fps_max", "fps_stddev",
              "frame_fps", "low1_fps", "low01_fps", "frametime_sd_ms", "slow_frames",
              "low1_avg_fps", "low01_avg_fps", "frame_times", "mean_runs", "verdict",
              "verdict_reason", "spread_percent"}) {
            QVERIFY2(column(name).isEmpty(), name);
        }
    }

    // With the first run left out as warm-up, run_fps keeps every run and the statistics and
    // mean_runs the others; a job of one run keeps it.
    void statisticsLeaveOutTheWarmUp_data()
    {
        QTest::addColumn<QStringList>("frameRates");
        QTest::addColumn<bool>("warmUpLeftOut");
        QTest::addColumn<QStringList>("expected"); // fps_mean ... fps_stddev, mean_runs
        const QStringList three{"40.00", "50.00", "52.00"};
        QTest::newRow("every run")
            << three << false << QStringList{"47.33", "40.00", "52.00", "6.43", "1;2;3"};
        QTest::newRow("warm-up left out")
            << three << true << QStringList{"51.00", "50.00", "52.00", "1.41", "2;3"};
        QTest::newRow("one run kept")
            << QStringList{"40.00"} << true << QStringList{"40.00", "40.00", "40.00", "0.00", "1"};
    }
    void statisticsLeaveOutTheWarmUp()
    {
        QFETCH(QStringList, frameRates);
        QFETCH(bool, warmUpLeftOut);
        QFETCH(QStringList, expected);
        JobEnd end = sampleEnd();
        end.results = runResultsOf(frameRates, {});
        end.warmUpLeftOut = warmUpLeftOut;
        const QStringList header = historyHeader();
        const QStringList fields = historyRecord(end);
        QStringList values;
        for (const char *name : {"fps_mean", "fps_min", "fps_max", "fps_stddev", "mean_runs"})
            values << fields.at(header.indexOf(QLatin1String(name)));
        QCOMPARE(values, expected);
        QCOMPARE(fields.at(header.indexOf(QLatin1String("run_fps"))), frameRates.join(';'));
        // New columns come after every column an earlier release wrote.
        QVERIFY(header.indexOf(QLatin1String("mean_runs")) <
                header.indexOf(QLatin1String("verdict")));
        QVERIFY(header.indexOf(QLatin1String("duration_s")) <
                header.indexOf(QLatin1String("gpu_clock_mhz")));
        QVERIFY(header.indexOf(QLatin1String("machine_name")) <
                header.indexOf(QLatin1String("proton_build")));
        QVERIFY(header.indexOf(QLatin1String("vkd3d_proton")) <
                header.indexOf(QLatin1String("starts_with")));
        QVERIFY(header.indexOf(QLatin1String("variant_wrapper")) <
                header.indexOf(QLatin1String("record_id")));
        QVERIFY(header.indexOf(QLatin1String("record_id")) <
                header.indexOf(QLatin1String("frame_time_files")));
        QCOMPARE(header.last(), QStringLiteral("frame_time_files"));
    }

    // A variant's environment lines in one field: each list reads back as itself, a ";" in a
    // line is no line between, and a record written before reads as it was written.
    void environmentLinesReadBackAsWritten_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("field");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("two lines, as older records") << QStringList{"X=1", "Y=2"} << "X=1;Y=2";
        QTest::newRow("one line holding a ;") << QStringList{"X=1;Y=2"} << "X=1\\;Y=2";
        QTest::newRow("a backslash ending a line")
            << QStringList{"WINEDLLPATH=C:\\dlls\\", "DXVK_HUD=1"}
            << "WINEDLLPATH=C:\\dlls\\\\;DXVK_HUD=1";
        QTest::newRow("a backslash before a ;")
            << QStringList{"A=x\\;y", "B=\\"} << "A=x\\\\\\;y;B=\\";
        QTest::newRow("backslashes inside")
            << QStringList{"A=\\\\server\\share"} << "A=\\\\server\\share";
    }
    void environmentLinesReadBackAsWritten()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, field);
        QCOMPARE(environmentField(lines), field);
        QCOMPARE(environmentFieldLines(field), lines);
    }

    void linesWithAndWithoutSemicolonAreOtherRecords()
    {
        JobEnd one;
        one.job.variant.environment = QStringList{"X=1;Y=2"};
        JobEnd two = one;
        two.job.variant.environment = QStringList{"X=1", "Y=2"};
        const qsizetype column = historyHeader().indexOf("variant_environment");
        QVERIFY(column >= 0);
        QCOMPARE_NE(historyRecord(one).at(column), historyRecord(two).at(column));
    }

    void timeCarriesItsOffset_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        const QDate day(2024, 1, 31);
        const QTime clock(23, 59, 7);
        QTest::newRow("east") << QDateTime(day, clock, QTimeZone(5 * 3600 + 30 * 60))
                              << "2024-01-31T23:59:07+05:30";
        QTest::newRow("west") << QDateTime(day, clock, QTimeZone(-3 * 3600))
                              << "2024-01-31T23:59:07-03:00";
        QTest::newRow("utc") << QDateTime(day, clock, QTimeZone::utc())
                             << "2024-01-31T23:59:07+00:00";
    }
    void timeCarriesItsOffset()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(isoTimeWithOffset(time), text);
    }

    void fileGetsOneHeaderThenOneLinePerRecord()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("deeper/folder/results.csv"));
        const QStringList header = {QStringLiteral("a"), QStringLiteral("b")};
        {
            HistoryFile history(path, header);
            QVERIFY(history.append({QStringLiteral("1"), QStringLiteral("x, \"y\"")}));
            QVERIFY(history.append({QStringLiteral("2"), QStringLiteral("line\nbreak")}));
        }
        // A later program run appends below, without a second header.
        HistoryFile later(path, header);
        QVERIFY(later.append({QStringLiteral("3"), QString::fromUtf8("é")}));
        QCOMPARE(
            readRecords(path),
            QList<QStringList>(
                {header, {"1", "x, \"y\""}, {"2", "line\nbreak"}, {"3", QString::fromUtf8("é")}}));
    }

    // What stands after the records a program run wrote: every record that reads survives
    // the next append byte for byte; what reads as no record is taken out only with a copy
    // of the file kept beside it and a notice that names both.
    void appendKeepsEveryRecord_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QByteArray>("kept");     // what of the tail stays, in front of "2,next"
        QTest::addColumn<int>("firstUnreadLine"); // 0: nothing taken out, no copy
        QTest::newRow("nothing") << QByteArray() << QByteArray() << 0;
        QTest::newRow("no final line break (an editor)")
            << QByteArray("7,kept") << QByteArray("7,kept\r\n") << 0;
        QTest::newRow("stray quote in an unquoted field")
            << QByteArray("7,Crysis 24\" screen\r\n8,later\r\n")
            << QByteArray("7,Crysis 24\" screen\r\n8,later\r\n") << 0;
        QTest::newRow("record with an embedded CR LF")
            << QByteArray("7,\"two\r\nlines\"\r\n") << QByteArray("7,\"two\r\nlines\"\r\n") << 0;
        QTest::newRow("record cut off in its first field") << QByteArray("7") << QByteArray() << 3;
        QTest::newRow("open quote, cut off")
            << QByteArray("7,\"open, quote\r\n and more") << QByteArray() << 3;
        QTest::newRow("open quote ending in a line feed")
            << QByteArray("7,\"a\r\n") << QByteArray() << 3;
        QTest::newRow("quote never closed, records after it")
            << QByteArray("7,\"open\r\n8,after\r\n9,later\r\n")
            << QByteArray("8,after\r\n9,later\r\n") << 3;
        QTest::newRow("zeros of a power cut") << QByteArray(40, '\0') << QByteArray() << 3;
    }
    void appendKeepsEveryRecord()
    {
        QFETCH(QByteArray, tail);
        QFETCH(QByteArray, kept);
        QFETCH(int, firstUnreadLine);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        const QStringList header = {QStringLiteral("n"), QStringLiteral("text")};
        QVERIFY(HistoryFile(path, header).append({QStringLiteral("1"), QStringLiteral("\"ok\"")}));
        const QByteArray before = fileBytes(path) + tail;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write(tail);
        }
        HistoryFile later(path, header);
        QVERIFY(later.append({QStringLiteral("2"), QStringLiteral("next")}));
        QCOMPARE(fileBytes(path), before.left(before.size() - tail.size()) + kept + "2,next\r\n");

        const QString notice = later.takeNotice();
        const QStringList copies =
            QDir(dir.path()).entryList({QStringLiteral("results-before-repair-*.csv")});
        if (firstUnreadLine == 0) {
            QCOMPARE(notice, QString());
            QCOMPARE(copies, QStringList());
            return;
        }
        QCOMPARE(copies.size(), 1);
        QCOMPARE(fileBytes(dir.filePath(copies.first())), before);
        QVERIFY2(notice.contains(QStringLiteral("line %1 ").arg(firstUnreadLine)) &&
                     notice.contains(copies.first()),
                 qPrintable(notice));
        // Once put right, the file is left alone.
        QVERIFY(later.append({QStringLiteral("3"), QStringLiteral("more")}));
        QCOMPARE(later.takeNotice(), QString());
    }

    // Texts a spreadsheet would run as formulas are written behind a single quote, numbers
    // as they are; reading takes the mark off again, so every text comes back as it was.
    void formulasAreNeutralised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("formula") << "=HYPERLINK(\"http://x\")"
                                 << "\"'=HYPERLINK(\"\"http://x\"\")\"";
        QTest::newRow("plus") << "+cmd|' /C calc'!A0"
                              << "'+cmd|' /C calc'!A0";
        QTest::newRow("at") << "@SUM(1)"
                            << "'@SUM(1)";
        QTest::newRow("minus text") << "-r_fullscreen 0"
                                    << "'-r_fullscreen 0";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        QTest::newRow("carriage return") << "\rx"
                                         << "\"'\rx\"";
        QTest::newRow("negative number") << "-4.9"
                                         << "-4.9";
        QTest::newRow("numbers per run") << "-1.5;+2;3"
                                         << "-1.5;+2;3";
        QTest::newRow("change") << "-3.4 %"
                                << "-3.4 %";
        QTest::newRow("already quoted once") << "'=1+1"
                                             << "''=1+1";
        QTest::newRow("a quote before text") << "'quoted"
                                             << "'quoted";
        QTest::newRow("plain") << "Crysis"
                               << "Crysis";
    }
    void formulasAreNeutralised()
    {
        QFETCH(QString, text);
        QTEST(csv::field(text), "written");
        QCOMPARE(csv::unmarked(csv::marked(text)), text);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        QVERIFY(HistoryFile(path, {QStringLiteral("text")}).append({text}));
        const HistoryTable table = HistoryTable::readFile(path);
        QCOMPARE(table.field(0, 0), text);
    }

    void headerCutOffIsWrittenAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("n,te");
        file.close();
        QVERIFY(HistoryFile(path, {QStringLiteral("n"), QStringLiteral("text")})
                    .append({QStringLiteral("1"), QStringLiteral("a")}));
        QCOMPARE(fileBytes(path), QByteArray("n,text\r\n1,a\r\n"));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("results-before-repair-*.csv")}).size(),
                 1);
    }

    void unwritableFileSaysWhy()
    {
        QTemporaryDir dir;
        // A folder where the file should be cannot be opened as a file, even by root.
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        QVERIFY(QDir().mkpath(path));
        HistoryFile history(path, {QStringLiteral("a")});
        QString error;
        QVERIFY(!history.append({QStringLiteral("1")}, &error));
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(path) + QStringLiteral(": ")),
                 qPrintable(error));
        QVERIFY(error.size() > path.size() + 2);
    }
};

QUILLMARK_TEST_MAIN(TestHistory)
#include "test_history.moc"
