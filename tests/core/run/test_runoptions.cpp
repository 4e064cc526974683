// The run options in the settings store: a round trip, unusable stored values, and the
// environment lines' form.
#include "run/runoptions.h"
#include "testenvironment.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestRunOptions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString storePath() const { return dir.filePath(QStringLiteral("store.ini")); }

private slots:
    void init() { QFile::remove(storePath()); }

    void roundTrip()
    {
        RunOptions options;
        options.watch = {false, 30, 5, 0, 2};
        options.launchThrough = QStringLiteral("env DXVK_HUD=fps \"my wrapper\"");
        options.environment = {QStringLiteral("WINEPREFIX=/home/me/Games/crysis"),
                               QStringLiteral("DXVK_ASYNC=1"), QStringLiteral("EMPTY=")};
        options.windowsCommand = QStringLiteral("proton run");
        options.comparisonThreshold = 3.5;
        options.recordFrameTimes = true;
        options.leaveOutWarmUp = true;
        options.steady = {true, 2.5, 12};
        options.notifyWhenDone = false;
        options.recordSensors = false;
        {
            QSettings store(storePath(), QSettings::IniFormat);
            writeRunOptions(store, options);
        }
        const QSettings store(storePath(), QSettings::IniFormat);
        const RunOptions read = readRunOptions(store);
        QCOMPARE(read.watch.crashDialogWatch, false);
        QCOMPARE(read.watch.noCpuSeconds, 30);
        QCOMPARE(read.watch.noResultMinutes, 5);
        QCOMPARE(read.watch.lingerSeconds, 0);
        QCOMPARE(read.watch.retries, 2);
        QCOMPARE(read.launchThrough, options.launchThrough);
        QCOMPARE(read.environment, options.environment);
        QCOMPARE(read.windowsCommand, options.windowsCommand);
        QCOMPARE(read.comparisonThreshold, 3.5);
        QCOMPARE(read.recordFrameTimes, true);
        QCOMPARE(read.leaveOutWarmUp, true);
        QVERIFY(read.steady == options.steady);
        QCOMPARE(read.notifyWhenDone, false);
        QCOMPARE(read.recordSensors, false);
    }

    // Values no dialog writes, as a hand-edited or damaged store may hold them.
    void unusableStoredValuesGiveDefaults()
    {
        {
            QSettings store(storePath(), QSettings::IniFormat);
            store.setValue(QStringLiteral("noCpuSeconds"), QStringLiteral("soon"));
            store.setValue(QStringLiteral("retries"), 99);
            store.setValue(QStringLiteral("windowsCommand"), QStringLiteral("   "));
            store.setValue(QStringLiteral("comparisonThreshold"), 0); // below 0.1 %
            store.setValue(QStringLiteral("steadyThresholdPercent"), 80);
            store.setValue(QStringLiteral("steadyMaxRuns"), 1);
            store.setValue(QStringLiteral("environment"),
                           QStringList{QStringLiteral("A=1"), QStringLiteral("no equals"),
                                       QStringLiteral("=value"), QStringLiteral("B=2")});
        }
        const QSettings store(storePath(), QSettings::IniFormat);
        const RunOptions read = readRunOptions(store);
        const RunOptions defaults;
        QCOMPARE(read.watch.noCpuSeconds, defaults.watch.noCpuSeconds);
        QCOMPARE(read.watch.retries, WatchSettings::MaxRetries);
        QCOMPARE(read.windowsCommand, QStringLiteral("wine"));
        QCOMPARE(read.environment, QStringList({"A=1", "B=2"}));
        QCOMPARE(read.launchThrough, QString());
        QCOMPARE(read.comparisonThreshold, DefaultThresholdPercent);
        QCOMPARE(read.recordFrameTimes, false);
        QCOMPARE(read.leaveOutWarmUp, false);
        QVERIFY(read.steady == SteadyRule());
        QCOMPARE(read.notifyWhenDone, true);
        QCOMPARE(read.recordSensors, true);
    }

    void environmentLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << QStringList() << QString() << QStringList();
        QTest::newRow("good") << QStringList{"WINEPREFIX=/home/me/p", "X=a=b", "E="} << QString()
                              << QStringList{"WINEPREFIX", "X", "E"};
        QTest::newRow("no equals")
            << QStringList{"A=1", "DXVK_ASYNC", "B=2"} << "DXVK_ASYNC" << QStringList{"A", "B"};
        QTest::newRow("empty name") << QStringList{"=1"} << "=1" << QStringList();
        QTest::newRow("empty line") << QStringList{""} << "" << QStringList();
        QTest::newRow("blank before the name")
            << QStringList{"A=1", " SPACED=1"} << " SPACED=1" << QStringList{"A"};
        QTest::newRow("blank in the name") << QStringList{"A B=1"} << "A B=1" << QStringList();
    }

    void environmentLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, bad);
        QFETCH(QStringList, names);
        const QString found = badEnvironmentLine(lines);
        QCOMPARE(found, bad);
        QCOMPARE(found.isNull(), bad.isNull());
        QCOMPARE(environmentNames(lines), names);
    }
};

QUILLMARK_TEST_MAIN(TestRunOptions)
#include "test_runoptions.moc"
