// The run options in the settings store: a round trip, unusable stored values, and the
// environment lines' form; every row of the option table through the store and a queue file.
#include "queue/queuefile.h"
#include "queue/queuekeys.h"
#include "run/runoptions.h"
#include "testenvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A value the row takes that is not its default.
QVariant otherValue(const Option &option)
{
    switch (option.type) {
    case OptionType::Box:
        return option.defaultValue.toInt() == 1 ? 0 : 1;
    case OptionType::Bool:
        return !option.defaultValue.toBool();
    case OptionType::Number:
        return int(option.defaultValue.toInt() == option.minimum ? option.maximum : option.minimum);
    case OptionType::Decimal:
        return option.defaultValue.toDouble() == option.maximum ? option.minimum : option.maximum;
    case OptionType::Pixels:
        return QStringLiteral("1024");
    case OptionType::Text:
        return QStringLiteral("a \"text\", with = and ;");
    case OptionType::Command:
        return QStringLiteral("\"/opt/Proton 9.0/proton\" run");
    case OptionType::Environment:
        return QStringList{QStringLiteral("A=1"), QStringLiteral("DXVK_HUD=fps,frametimes")};
    case OptionType::Choice:
        return option.choices.last();
    }
    return {};
}

// What the option holds once its value has been stored, read back into the run options or the
// form and stored again.
QVariant throughTheStore(const Option &option, const QVariant &value, const QString &path)
{
    QFile::remove(path);
    QSettings store(path, QSettings::IniFormat);
    store.setValue(option.key, value);
    // A launch profile's other values count only where its kind is stored, and one of the
    // kind "Windows command" is not stored at all.
    for (const FolderFacts &facts : GameFolders) {
        const QList<Option> profile = launchProfileOptions(facts.folder);
        const bool inProfile = std::any_of(profile.begin(), profile.end(), [&](const Option &row) {
            return row.key == option.key;
        });
        if (inProfile && option.key != profile.first().key)
            store.setValue(profile.first().key, QStringLiteral("proton"));
    }
    store.sync();
    const QSettings reread(path, QSettings::IniFormat);
    if (formOption(option.key)) {
        const queuekeys::Form form =
            queuekeys::startingForm({{option.key, reread.value(option.key)}});
        return form.value(option.key);
    }
    const RunOptions options = readRunOptions(reread);
    QSettings again(path + QStringLiteral(".again"), QSettings::IniFormat);
    again.clear();
    writeRunOptions(again, options);
    return acceptedValue(option, again.value(option.key));
}

// What the option holds once a queue file has given it; invalid where a file cannot.
QVariant throughAQueueFile(const Option &option, const QVariant &value)
{
    if (option.queueName.isEmpty())
        return {};
    if (formOption(option.key)) {
        QString error;
        const QVariant stored = queuekeys::storedValue(option.key, QJsonValue::fromVariant(value),
                                                       Game::Crysis, &error);
        return error.isEmpty() ? stored : QVariant(error);
    }
    QJsonObject top{{QStringLiteral("jobs"), QJsonArray{QJsonObject()}}};
    if (option.key == QLatin1String("steadyMaxRuns")) {
        top.insert(QStringLiteral("untilSteady"), true);
        top.insert(option.queueName, value.toInt());
    } else {
        top.insert(option.queueName, QJsonValue::fromVariant(value));
    }
    const QueueFile file = parseQueueFile(QJsonDocument(top).toJson(), QStringLiteral("q.json"));
    if (!file.errors.isEmpty() || !file.steady)
        return file.errors.join(QLatin1Char('\n'));
    RunOptions options;
    options.steady = *file.steady;
    QTemporaryDir dir;
    QSettings written(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    writeRunOptions(written, options);
    return acceptedValue(option, written.value(option.key));
}

} // namespace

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

    // Every stored option, form and run alike: a value other than its default stored, read
    // into the form or the run options and stored again, and given by a queue file where a
    // file can give it, comes back as it was.
    void everyOptionRoundTrips_data()
    {
        QTest::addColumn<int>("row");
        const QList<Option> rows = everyStoredOption();
        QSet<QString> keys;
        for (int row = 0; row < rows.size(); ++row) {
            QVERIFY2(!keys.contains(rows.at(row).key), qPrintable(rows.at(row).key));
            keys.insert(rows.at(row).key);
            QTest::newRow(qPrintable(rows.at(row).key)) << row;
        }
    }

    void everyOptionRoundTrips()
    {
        QFETCH(int, row);
        const Option option = everyStoredOption().at(row);
        QVERIFY(!option.label.isEmpty());
        QVERIFY(acceptedValue(option, option.defaultValue).isValid() ||
                option.type == OptionType::Command);
        const QVariant value = otherValue(option);
        QVERIFY(value != option.defaultValue);
        QCOMPARE(acceptedValue(option, value), value);
        QCOMPARE(throughTheStore(option, value, storePath()), value);
        const QVariant fromFile = throughAQueueFile(option, value);
        if (!option.queueName.isEmpty())
            QCOMPARE(fromFile, value);
    }

    // Each key of the enum names its own row of the table, and every row has a key.
    void eachKeyNamesItsRow()
    {
        const int count = int(RunOptionKey::SteadyMaxRuns) + 1;
        QCOMPARE(runOptionTable().size(), count);
        for (int at = 0; at < count; ++at) {
            const RunOptionKey key = RunOptionKey(at);
            QCOMPARE(runOption(key).key, QString(runOptionKeyName(key)));
            QCOMPARE(&runOption(key), &runOptionTable().at(at));
        }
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
