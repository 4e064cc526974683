// "Find games...": the search runs only when the button is pressed, the dialog lists each way
// an installation starts and the rejected candidates, and only a choice changes the game's
// directory and launch profile. "Queue variants..." queues the form's settings once per way
// of starting the installation has, and per switch.
#include "fakedialogs.h"
#include "fakehomes.h"
#include "findgamesdialog.h"
#include "guitestmain.h"
#include "install/findcommon.h"
#include "mainwindow.h"
#include "queue/jobqueue.h"
#include "run/runoptions.h"
#include "testenvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest>

class TestFindGamesDialog : public QObject
{
    Q_OBJECT

private slots:
    // Each test lays out its own home.
    void init()
    {
        testenv::clearSettings();
        for (const char *folder : {"/.steam", "/.local/share/Steam", "/mnt", "/.wine", "/Games"})
            QDir(QDir::homePath() + QLatin1String(folder)).removeRecursively();
    }

    void listsEveryWayAndTheRejected()
    {
        const QString home = QDir::homePath();
        fakehomes::nativeSteam(home);
        fakehomes::write(home + "/.local/share/Steam/steamapps/appmanifest_17330.acf",
                         fakehomes::manifest("17330", "Crysis Warhead", 2));
#ifdef Q_OS_WIN
        // The dialog shows what it is given; Windows' finder looks elsewhere, so the Steam
        // finder of Linux reads the home here, as it does on Linux.
        FindResult result;
        findSteamGames({home, QProcessEnvironment(), {}}, result);
#else
        const FindResult result = findGames({home, QProcessEnvironment(), {}});
#endif
        FindGamesDialog dialog(result);
        // One row for the installation, its ways of starting chosen in it: Proton, or Steam.
        QCOMPARE(dialog.found->topLevelItemCount(), 1);
        QComboBox *starts = dialog.startsWith(0);
        QVERIFY(starts);
        QCOMPARE(starts->count(), 2);
        QCOMPARE(starts->itemText(0), QStringLiteral("Proton 9.0 (launcher's choice)"));
        QCOMPARE(starts->itemText(1), QStringLiteral("Steam"));
        QCOMPARE(starts->itemData(1, Qt::ToolTipRole).toString(),
                 QStringLiteral("Command: steam -applaunch 17300"));
        QVERIFY(starts->itemData(0, Qt::ToolTipRole)
                    .toString()
                    .endsWith(QStringLiteral("\nEnvironment: STEAM_COMPAT_DATA_PATH, "
                                             "STEAM_COMPAT_CLIENT_INSTALL_PATH, SteamAppId, "
                                             "SteamGameId")));
        QCOMPARE(dialog.rejected->topLevelItemCount(), 1);
        QCOMPARE(dialog.rejected->topLevelItem(0)->text(2),
                 QStringLiteral("not fully installed (StateFlags 2)"));
        QVERIFY(!dialog.chosen().game);
        dialog.found->setCurrentItem(dialog.found->topLevelItem(0));
        QCOMPARE(dialog.chosen().profile.kind, LaunchKind::Proton);
        starts->setCurrentIndex(1);
        QCOMPARE(dialog.chosen().profile.kind, LaunchKind::Steam);
        QCOMPARE(dialog.chosen().folder, result.found.first().folder);
    }

#ifdef Q_OS_WIN
    // On Windows the button finds a game in the folder its installer proposes (below the
    // program folder the environment names), and stores the folder as Windows writes it.
    void buttonSearchesAndStoresOnlyAChoice()
    {
        const QString programs = testenv::root() + "/Program Files (x86)";
        const QString warhead = programs + "/Electronic Arts/Crytek/Crysis Warhead";
        fakehomes::gameFolder(warhead, 1);
        const QByteArray before = qgetenv("ProgramFiles(x86)");
        qputenv("ProgramFiles(x86)", QDir::toNativeSeparators(programs).toLocal8Bit());
        auto restore = qScopeGuard([&before] { qputenv("ProgramFiles(x86)", before); });
        FakeDialogs dialogs;
        MainWindow window;
        auto *button = window.findChild<QPushButton *>(QStringLiteral("findGames"));
        QVERIFY(button);
        button->click(); // cancelled
        QCOMPARE(dialogs.foundShown.size(), 1);
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            QVERIFY(!store.contains("crysisWarheadPath"));
        }
        const QList<FoundChoice> choices = FindGamesDialog::choices(dialogs.foundShown.first());
        const auto found = std::find_if(choices.begin(), choices.end(), [&](const FoundChoice &c) {
            return c.folder.compare(warhead, Qt::CaseInsensitive) == 0;
        });
        QVERIFY(found != choices.end());
        QCOMPARE(found->profile.label, QStringLiteral("Directly"));
        dialogs.foundGameAnswer = *found;
        button->click();
        QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
        QCOMPARE(store.value("crysisWarheadPath").toString(), QDir::toNativeSeparators(found->folder));
        QVERIFY(readLaunchProfile(store, GameFolder::Warhead) == found->profile);
    }
#else
    void buttonSearchesAndStoresOnlyAChoice()
    {
        const QString home = QDir::homePath();
        // The window searches with the program's environment, whose XDG folders are not
        // ~/.config and ~/.local/share.
        fakehomes::lutrisAndWine(home, qEnvironmentVariable("XDG_CONFIG_HOME"),
                                 qEnvironmentVariable("XDG_DATA_HOME"));
        FakeDialogs dialogs;
        MainWindow window;
        QVERIFY(dialogs.foundShown.isEmpty()); // no search at start
        auto *button = window.findChild<QPushButton *>(QStringLiteral("findGames"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Find games..."));
        QCOMPARE(button->width(), window.findChild<QPushButton *>("runOptions")->width());

        button->click(); // cancelled
        QCOMPARE(dialogs.foundShown.size(), 1);
        QCOMPARE(dialogs.foundShown.first().found.size(), 2);
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            QVERIFY(!store.contains("crysisWarheadLaunchKind"));
        }

        const QList<FoundChoice> choices = FindGamesDialog::choices(dialogs.foundShown.first());
        // Warhead in ~/.wine, as its launcher starts it.
        const auto wine = std::find_if(choices.begin(), choices.end(), [](const FoundChoice &c) {
            return c.folder.contains("/.wine/") && c.profile.label == "System Wine";
        });
        QVERIFY(wine != choices.end());
        dialogs.foundGameAnswer = *wine;
        button->click();
        QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
        QCOMPARE(store.value("crysisWarheadPath").toString(), wine->folder);
        QVERIFY(readLaunchProfile(store, GameFolder::Warhead) == wine->profile);
        QCOMPARE(readLaunchProfile(store, GameFolder::Warhead).environment,
                 QStringList{"WINEPREFIX=" + home + "/.wine"});
        QVERIFY(!store.contains("crysisLaunchKind"));
    }
#endif

    void queueVariantsQueuesTheFormOncePerWayAndSwitch()
    {
#ifdef Q_OS_WIN
        QSKIP("The ways of starting this test compares are Lutris's and Wine's, of Linux");
#endif
        const QString home = QDir::homePath();
        fakehomes::lutrisAndWine(home, qEnvironmentVariable("XDG_CONFIG_HOME"),
                                 qEnvironmentVariable("XDG_DATA_HOME"));
        const QString crysis =
            home + "/Games/crysis/drive_c/Program Files (x86)/Electronic Arts/Crytek/Crysis";
        QSettings(QStringLiteral("varnok"), QStringLiteral("quillmark"))
            .setValue("crysisPath", crysis);
        FakeDialogs dialogs;
        MainWindow window;
        auto *action = window.findChild<QAction *>(QStringLiteral("queueVariantsAction"));
        QVERIFY(action);
        action->trigger(); // cancelled: nothing queued
        QCOMPARE(dialogs.waysShown.size(), 1);
        QCOMPARE(launchLabel(dialogs.waysShown.first().first()),
                 QStringLiteral("Lutris lutris-7.2-2-x86_64"));
        auto *jobs = window.findChild<JobQueue *>();
        QVERIFY(jobs);
        QCOMPARE(jobs->size(), 0);

        dialogs.variantRowsAnswer = QList<int>{0};
        dialogs.variantSwitchesAnswer = {launchSwitches().at(0), launchSwitches().at(4)};
        action->trigger();
        QCOMPARE(jobs->size(), 3);
        const QStringList ends{"[Lutris lutris-7.2-2-x86_64]",
                               "[Lutris lutris-7.2-2-x86_64, PROTON_USE_WINED3D=1]",
                               "[Lutris lutris-7.2-2-x86_64, through gamemoderun]"};
        for (int row = 0; row < 3; ++row) {
            const QueuedJob &job = jobs->at(row);
            QVERIFY2(job.description.endsWith(ends.at(row)), qPrintable(job.description));
            QVERIFY(job.job.variant.profile);
            QCOMPARE(job.job.variant.profile->command, dialogs.waysShown.last().first().command);
        }

        // A folder no launcher has: said, with where the ways are found.
        QSettings(QStringLiteral("varnok"), QStringLiteral("quillmark"))
            .setValue("crysisPath", QString(home + "/elsewhere"));
        MainWindow other;
        other.findChild<QAction *>(QStringLiteral("queueVariantsAction"))->trigger();
        QCOMPARE(dialogs.waysShown.size(), 2);
        QVERIFY2(dialogs.messages.last().startsWith("No launcher has Crysis at "),
                 qPrintable(dialogs.messages.last()));
    }

    // The dialog takes only a way chosen and lines that are NAME=value; each chosen way is a
    // variant as it is and one more per switch.
    void variantsDialogOffersWaysAndSwitches()
    {
        LaunchProfile proton = protonProfile("/p/GE/proton", "/c/17300", "/s", "17300");
        proton.label = "GE-Proton9-20";
        LaunchProfile steam = steamProfile("steam", "17300");
        steam.label = "Steam";
        VariantsDialog dialog({proton, steam});
        QCOMPARE(dialog.waysList->item(0)->text(),
                 QStringLiteral("GE-Proton9-20 (launcher's choice)"));
        QPushButton *ok = dialog.buttons->button(QDialogButtonBox::Ok);
        QVERIFY(!ok->isEnabled());
        dialog.waysList->item(1)->setCheckState(Qt::Checked);
        QVERIFY(ok->isEnabled());
        dialog.otherLines->setText("DXVK_ASYNC=1 oops");
        QVERIFY(!ok->isEnabled());
        dialog.otherLines->setText("DXVK_ASYNC=1");
        dialog.switchesList->item(0)->setCheckState(Qt::Checked);
        QVERIFY(ok->isEnabled());
        QStringList names;
        for (const LaunchVariant &variant : dialog.variants())
            names << variantName(variant);
        QCOMPARE(names,
                 QStringList({"Steam", "Steam, PROTON_USE_WINED3D=1", "Steam, DXVK_ASYNC=1"}));
    }
};

QUILLMARK_GUI_TEST_MAIN(TestFindGamesDialog)
#include "test_findgamesdialog.moc"
