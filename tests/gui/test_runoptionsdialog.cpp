// The "Run options..." dialog and the window's button: the fields show the options, OK
// takes them (refusing a bad environment line, naming it), Cancel changes nothing; the
// button stores what the dialog gave.
#include "fakedialogs.h"
#include "guitestmain.h"
#include "mainwindow.h"
#include "runoptionsdialog.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

namespace {

RunOptions sampleOptions()
{
    RunOptions options;
    options.watch = {false, 45, 10, 0, 3};
    options.launchThrough = QStringLiteral("mangohud");
    options.environment = {QStringLiteral("WINEPREFIX=/home/me/Games/crysis"),
                           QStringLiteral("DXVK_ASYNC=1")};
    options.windowsCommand = QStringLiteral("wine64");
    options.comparisonThreshold = 4.5;
    options.recordFrameTimes = true;
    options.leaveOutWarmUp = true;
    options.steady = {true, 2.5, 12};
    options.notifyWhenDone = false;
    options.recordSensors = false;
    return options;
}

RunOptions storedOptions()
{
    const QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    return readRunOptions(store);
}

bool sameOptions(const RunOptions &a, const RunOptions &b)
{
    return a.watch.crashDialogWatch == b.watch.crashDialogWatch &&
           a.watch.noCpuSeconds == b.watch.noCpuSeconds &&
           a.watch.noResultMinutes == b.watch.noResultMinutes &&
           a.watch.lingerSeconds == b.watch.lingerSeconds && a.watch.retries == b.watch.retries &&
           a.launchThrough == b.launchThrough && a.environment == b.environment &&
           a.windowsCommand == b.windowsCommand && a.comparisonThreshold == b.comparisonThreshold &&
           a.recordFrameTimes == b.recordFrameTimes && a.leaveOutWarmUp == b.leaveOutWarmUp &&
           a.steady == b.steady && a.notifyWhenDone == b.notifyWhenDone &&
           a.recordSensors == b.recordSensors;
}

} // namespace

class TestRunOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { testenv::clearSettings(); }

    // Shown as given and given back unchanged; edited fields come back edited.
    void fieldsRoundTrip()
    {
        RunOptionsDialog dialog(sampleOptions());
        QVERIFY(dialog.isModal());
        QVERIFY(sameOptions(dialog.options(), sampleOptions()));
        QCOMPARE(dialog.environment->toPlainText(),
                 QStringLiteral("WINEPREFIX=/home/me/Games/crysis\nDXVK_ASYNC=1"));

        dialog.crashDialogWatch->setChecked(true);
        dialog.noCpuSeconds->setValue(0);
        dialog.retries->setValue(7); // beyond its range
        dialog.launchThrough->setText(QStringLiteral("  env DXVK_HUD=fps gamemoderun "));
        dialog.environment->setPlainText(QStringLiteral("A=1\n\n  \nB=two words\n"));
#ifdef Q_OS_WIN
        // Windows has no Windows command and records no frame times; the dialog says so.
        QVERIFY(!dialog.windowsCommand);
        QVERIFY(!dialog.recordFrameTimes);
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("noFrameTimes")));
#else
        QVERIFY(dialog.windowsCommand);
        dialog.windowsCommand->setText(QStringLiteral(" "));
        QVERIFY(dialog.recordFrameTimes);
        QVERIFY(dialog.recordFrameTimes->isChecked());
        dialog.recordFrameTimes->setChecked(false);
#endif
        QCOMPARE(dialog.comparisonThreshold->value(), 4.5);
        dialog.comparisonThreshold->setValue(80); // beyond its range
        QVERIFY(dialog.leaveOutWarmUp->isChecked());
        dialog.leaveOutWarmUp->setChecked(false);
        QVERIFY(dialog.steadyMaxRuns->isEnabled());
        dialog.untilSteady->setChecked(false);
        QVERIFY(!dialog.steadyMaxRuns->isEnabled()); // only a job run until steady has a most
        dialog.steadyThreshold->setValue(0.01);      // beyond its range
        QVERIFY(!dialog.notifyWhenDone->isChecked());
        dialog.notifyWhenDone->setChecked(true);
        FakeDialogs dialogs;
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialogs.messages.isEmpty());
        const RunOptions edited = dialog.options();
        QCOMPARE(edited.watch.crashDialogWatch, true);
        QCOMPARE(edited.watch.noCpuSeconds, 0);
        QCOMPARE(edited.watch.retries, WatchSettings::MaxRetries);
        QCOMPARE(edited.launchThrough, QStringLiteral("env DXVK_HUD=fps gamemoderun"));
        QCOMPARE(edited.environment, QStringList({"A=1", "B=two words"}));
        // A blank Windows command is the usual one; on Windows, what the dialog does not show
        // stays as it was.
#ifdef Q_OS_WIN
        QCOMPARE(edited.windowsCommand, sampleOptions().windowsCommand);
        QCOMPARE(edited.recordFrameTimes, sampleOptions().recordFrameTimes);
#else
        QCOMPARE(edited.windowsCommand, QStringLiteral("wine"));
        QCOMPARE(edited.recordFrameTimes, false);
#endif
        QCOMPARE(edited.comparisonThreshold, MaxComparisonThreshold);
        QCOMPARE(edited.leaveOutWarmUp, false);
        QVERIFY(edited.steady == (SteadyRule{false, MinSteadyThreshold, 12}));
        QCOMPARE(edited.notifyWhenDone, true);
        // Off unless asked for.
#ifndef Q_OS_WIN
        QCOMPARE(RunOptionsDialog(RunOptions{}).recordFrameTimes->isChecked(), false);
#endif
        QCOMPARE(RunOptionsDialog(RunOptions{}).leaveOutWarmUp->isChecked(), false);
        QCOMPARE(RunOptionsDialog(RunOptions{}).untilSteady->isChecked(), false);
        // On unless turned off.
        QCOMPARE(RunOptionsDialog(RunOptions{}).notifyWhenDone->isChecked(), true);
        QCOMPARE(RunOptionsDialog(RunOptions{}).recordSensors->isChecked(), true);
    }

    // Each game's launch: a stored profile is shown and given back; "Windows command above"
    // follows the Windows command and environment fields; a bad line of a game's environment
    // is refused like one of the run's.
    void gameLaunchFields()
    {
        RunOptions options = sampleOptions();
        options.launch[GameFolder::Warhead] =
            steamProfile(QStringLiteral("steam"), QStringLiteral("17330"));
        options.launch[GameFolder::Warhead].environment = {QStringLiteral("DXVK_HUD=fps")};
        RunOptionsDialog dialog(options);
        QCOMPARE(dialog.gameLaunch[0].kind->currentIndex(), 0);
        QVERIFY(!dialog.gameLaunch[0].command->isEnabled());
        QCOMPARE(dialog.gameLaunch[1].kind->currentText(), QStringLiteral("Through Steam"));
        QCOMPARE(dialog.gameLaunch[1].command->text(), QStringLiteral("steam -applaunch 17330"));
        QCOMPARE(dialog.gameLaunch[1].seenWithinSeconds->value(), 120);
        QVERIFY(dialog.options().launch[GameFolder::Warhead] ==
                options.launch[GameFolder::Warhead]);

#ifdef Q_OS_WIN
        // Directly or through Steam: Windows starts nothing through Wine or Proton.
        QCOMPARE(dialog.gameLaunch[0].kind->count(), 2);
        QCOMPARE(dialog.gameLaunch[0].kind->currentText(), QStringLiteral("Directly"));
        LaunchProfile plain;
        plain.command = options.windowsCommand;
#else
        dialog.windowsCommand->setText(QStringLiteral("wine-staging"));
        LaunchProfile plain;
        plain.command = QStringLiteral("wine-staging");
#endif
        plain.environment = options.environment;
        QVERIFY(dialog.options().launch[GameFolder::Crysis] == plain);

#ifdef Q_OS_WIN
        dialog.gameLaunch[0].kind->setCurrentIndex(1); // Steam: a command line of its own
        const LaunchKind ownKind = LaunchKind::Steam;
#else
        dialog.gameLaunch[0].kind->setCurrentIndex(1); // Proton
        const LaunchKind ownKind = LaunchKind::Proton;
#endif
        QVERIFY(dialog.gameLaunch[0].command->isEnabled());
        dialog.gameLaunch[0].command->setText(QStringLiteral(" \"/p/Proton 9.0/proton\" run "));
        dialog.gameLaunch[0].environment->setPlainText(QStringLiteral("A=1\n\nSTEAM_COMPAT"));
        FakeDialogs dialogs;
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialogs.messages,
                 QStringList{"The environment line \"STEAM_COMPAT\" is not NAME=value."});
        dialog.gameLaunch[0].environment->setPlainText(QStringLiteral("A=1\n"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const LaunchProfile proton = dialog.options().launch[GameFolder::Crysis];
        QCOMPARE(proton.kind, ownKind);
        QCOMPARE(proton.command, QStringLiteral("\"/p/Proton 9.0/proton\" run"));
        QCOMPARE(proton.environment, QStringList{"A=1"});
    }

    void badEnvironmentLineRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("no equals") << "A=1\nDXVK_ASYNC\nB=2"
                                   << "DXVK_ASYNC";
        QTest::newRow("empty name") << "=/home/me"
                                    << "=/home/me";
        QTest::newRow("blank name") << "A=1\n =x"
                                    << " =x";
    }

    void badEnvironmentLineRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        FakeDialogs dialogs;
        RunOptionsDialog dialog(RunOptions{});
        dialog.environment->setPlainText(text);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected)); // still open
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().contains(QLatin1Char('"') + line + QLatin1Char('"')),
                 qPrintable(dialogs.messages.first()));
    }

    // The window's button: the dialog opens with the stored options; OK stores its answer,
    // Cancel leaves the store as it was.
    void buttonStoresOnOkOnly()
    {
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            writeRunOptions(store, sampleOptions());
        }
        FakeDialogs dialogs;
        MainWindow window;
        auto *button = window.findChild<QPushButton *>(QStringLiteral("runOptions"));
        QVERIFY(button);

        button->click(); // cancelled
        QCOMPARE(dialogs.runOptionsShown.size(), 1);
        QVERIFY(sameOptions(dialogs.runOptionsShown.first(), sampleOptions()));
        QVERIFY(sameOptions(storedOptions(), sampleOptions()));

        RunOptions answer;
        answer.launchThrough = QStringLiteral("gamemoderun");
        answer.environment = {QStringLiteral("DXVK_ASYNC=1")};
        dialogs.runOptionsAnswer = answer;
        button->click();
        QVERIFY(sameOptions(storedOptions(), answer));
        button->click();
        QCOMPARE(dialogs.runOptionsShown.size(), 3);
        QVERIFY(sameOptions(dialogs.runOptionsShown.last(), answer));
    }
};

QUILLMARK_GUI_TEST_MAIN(TestRunOptionsDialog)
#include "test_runoptionsdialog.moc"
