// Runs of stand-in games through a "launch through" wrapper and with environment lines: the
// game gets the same working directory and arguments as without one, sees the variables,
// is found by its name however the wrapper starts it, and its row finishes with results;
// a wrapper that is not there fails each job before anything is prepared.
#include "csvreader.h"
#include "guitestmain.h"
#include "results/historycolumns.h"
#include "results/resultsfolder.h"
#include "run/runoptions.h"
#include "runfixture.h"

#include <QDir>
#include <QFile>

namespace {

bool writeScript(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n" + body) > 0 &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void storeOptions(const RunOptions &options)
{
    QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    writeRunOptions(store, options);
    store.sync();
}

// The value of a column in the history's last record.
QString lastHistoryValue(const QString &column)
{
    QFile file(resultsHistoryPath());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no history>");
    bool ok = false;
    const QList<QStringList> records = csvreader::read(QString::fromUtf8(file.readAll()), &ok);
    if (!ok || records.size() < 2)
        return QStringLiteral("<no record>");
    return records.last().value(records.first().indexOf(column));
}

} // namespace

class TestLaunchWrapper : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    void gameRunsThroughWrapper_data()
    {
        QTest::addColumn<QByteArray>("wrapper"); // the script's body; empty: no wrapper
        // Each wrapper insists on its first argument, given quoted in the command line.
        const QByteArray check = "[ \"$1\" = \"two words\" ] || exit 3\nshift\n";
        QTest::newRow("no wrapper") << QByteArray();
        QTest::newRow("exec") << check + "exec \"$@\"\n";
        QTest::newRow("fork and wait") << check + "\"$@\"\nexit $?\n";
        QTest::newRow("fork and exit early") << check + "\"$@\" &\nexit 0\n";
    }

    void gameRunsThroughWrapper()
    {
        QFETCH(QByteArray, wrapper);
        RunFixture run;
        const QString environmentFile = run.dir.filePath(QStringLiteral("environment.txt"));
        RunOptions options;
        options.environment = {QStringLiteral("QUILLMARK_STANDIN_ENVIRONMENT=") + environmentFile,
                               QStringLiteral("QM_PREFIX=/home/me/Games/crysis"),
                               QStringLiteral("QM_ODD=a b=c")};
        if (!wrapper.isEmpty()) {
            const QString script = run.dir.filePath(QStringLiteral("wrap pers/wrapper.sh"));
            QVERIFY(writeScript(script, wrapper));
            options.launchThrough = QStringLiteral("\"%1\" \"two words\"").arg(script);
        }
        storeOptions(options);

        run.addJob({});
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        QVERIFY(run.cell(0, 1).toDouble() > 0);

        const QString bin = run.install.crysisDir + QStringLiteral("/Bin32");
        QCOMPARE(fileLines(bin + QStringLiteral("/standin-launch.txt")),
                 QStringList({bin, "-DX10", "-DEVMODE", "+exec quillmark"}));
        const QStringList environment = fileLines(environmentFile);
        QVERIFY(environment.contains(QStringLiteral("QM_PREFIX=/home/me/Games/crysis")));
        QVERIFY(environment.contains(QStringLiteral("QM_ODD=a b=c")));
        QVERIFY(environment.contains(QStringLiteral("HOME=") + qEnvironmentVariable("HOME")));

        // The history notes the wrapper and the names, never the values.
        QCOMPARE(lastHistoryValue(historycolumn::launchWrapper), options.launchThrough);
        QCOMPARE(lastHistoryValue(historycolumn::environmentNames),
                 QStringLiteral("QUILLMARK_STANDIN_ENVIRONMENT;QM_PREFIX;QM_ODD"));
    }

    // Every job fails with the reason, the queue goes on to its end, and no game file is
    // written and no game started.
    void missingWrapperFailsEachJob_data()
    {
        QTest::addColumn<QString>("launchThrough");
        QTest::addColumn<QString>("program");
        QTest::newRow("name") << "quillmark-no-such-wrapper --hud"
                              << "quillmark-no-such-wrapper";
        QTest::newRow("path") << "\"/nonexistent/bin/mangohud\" x"
                              << "/nonexistent/bin/mangohud";
    }

    void missingWrapperFailsEachJob()
    {
        QFETCH(QString, launchThrough);
        QFETCH(QString, program);
        RunFixture run;
        RunOptions options;
        options.launchThrough = launchThrough;
        storeOptions(options);

        JobSpec warhead;
        warhead.game = 1;
        run.addJob({});
        run.addJob(warhead);
        run.begin();
        QVERIFY(run.runToFinished());
        const QString reason = QStringLiteral("Cannot start %1: not found").arg(program);
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(run.status(row), QStringLiteral("Failed"));
            QCOMPARE(run.reason(row), reason);
        }
        for (const QString &game : {run.install.crysisDir, run.install.warheadDir}) {
            QVERIFY(!QFile::exists(game + QStringLiteral("/Game/Config/quillmark.cfg")));
            QVERIFY(!QFile::exists(game + QStringLiteral("/Bin32/standin-launch.txt")));
        }
    }
};

QUILLMARK_GUI_TEST_MAIN(TestLaunchWrapper)
#include "test_launchwrapper.moc"
