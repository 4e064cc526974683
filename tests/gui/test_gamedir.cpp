// Choosing and checking the two game root directories through the window's buttons
// "Check Crysis directory" and "Check Crysis Warhead directory".
#include "fakedialogs.h"
#include "fakehost.h"
#include "game/gamedir.h"
#include "guitestmain.h"
#include "jobfixtures.h"
#include "mainwindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace {

const char *const CrysisButton = "selcrysisdir";
const char *const WarheadButton = "selcrysiswarhead";

QString storedKey(const QString &button)
{
    return button == QLatin1String(CrysisButton) ? QStringLiteral("crysisPath")
                                                 : QStringLiteral("crysisWarheadPath");
}

} // namespace

class GameDirTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void validStoredDirectoryNeedsNoDialog_data();
    void validStoredDirectoryNeedsNoDialog();
    void refusedChoiceKeepsDirectory_data();
    void refusedChoiceKeepsDirectory();
    void validChoiceIsStored_data();
    void validChoiceIsStored();
    void movedGameAsksAgain();
    void choiceForWarhead64ServesWarhead32();
    void markersPerGame_data();
    void markersPerGame();

private:
    void store(const QString &crysis, const QString &warhead);
    QString stored(const QString &key) const;
    void click(MainWindow &window, const char *button);

    QTemporaryDir folder;
    StandInInstallation at;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<FakeDialogs> dialogs;
};

void GameDirTest::initTestCase()
{
    QVERIFY(folder.isValid());
    LAY_OUT_INSTALLATION(folder.path());
    at = standInInstallation(folder.path());
}

void GameDirTest::init()
{
    host = std::make_unique<FakeHost>();
    dialogs = std::make_unique<FakeDialogs>();
    testenv::clearSettings();
}

void GameDirTest::cleanup()
{
    dialogs.reset();
    host.reset();
}

void GameDirTest::store(const QString &crysis, const QString &warhead)
{
    QSettings settings(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    settings.setValue(QStringLiteral("crysisPath"), crysis);
    settings.setValue(QStringLiteral("crysisWarheadPath"), warhead);
}

QString GameDirTest::stored(const QString &key) const
{
    return QSettings(QStringLiteral("varnok"), QStringLiteral("quillmark")).value(key).toString();
}

void GameDirTest::click(MainWindow &window, const char *button)
{
    auto *pushButton = window.findChild<QPushButton *>(QLatin1String(button));
    QVERIFY(pushButton);
    pushButton->click();
}

void GameDirTest::validStoredDirectoryNeedsNoDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Crysis") << CrysisButton;
    QTest::newRow("Crysis Warhead") << WarheadButton;
}

void GameDirTest::validStoredDirectoryNeedsNoDialog()
{
    QFETCH(QString, button);
    store(at.crysisDir, at.warheadDir);
    {
        MainWindow window;
        click(window, qPrintable(button));
    }
    QCOMPARE(dialogs->captions, QStringList());
    QCOMPARE(dialogs->messages, QStringList());
    QCOMPARE(stored(QStringLiteral("crysisPath")), at.crysisDir);
    QCOMPARE(stored(QStringLiteral("crysisWarheadPath")), at.warheadDir);
}

void GameDirTest::refusedChoiceKeepsDirectory_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("before"); // stored directory of that game
    QTest::addColumn<QString>("answer"); // what the chooser returns
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");

    const QString crysisCaption = QStringLiteral("Please select your Crysis root directory");
    const QString warheadCaption =
        QStringLiteral("Please select your Crysis Warhead root directory");
    const QString crysisMessage =
        QStringLiteral("Please specify the correct Crysis root directory.");
    const QString warheadMessage =
        QStringLiteral("Please specify the correct Crysis Warhead root directory.");
    const QString missing = folder.path() + QStringLiteral("/moved away");

    QTest::newRow("Crysis, first start, cancelled")
        << CrysisButton << QString() << QString() << crysisCaption << crysisMessage;
    QTest::newRow("Crysis, moved game, cancelled")
        << CrysisButton << missing << QString() << crysisCaption << crysisMessage;
    QTest::newRow("Crysis, Warhead chosen")
        << CrysisButton << missing << at.warheadDir << crysisCaption << crysisMessage;
    QTest::newRow("Warhead, cancelled")
        << WarheadButton << QString() << QString() << warheadCaption << warheadMessage;
    QTest::newRow("Warhead, Crysis chosen")
        << WarheadButton << missing << at.crysisDir << warheadCaption << warheadMessage;
    QTest::newRow("Warhead, a folder inside the game chosen")
        << WarheadButton << QString() << at.warheadDir + "/Game" << warheadCaption
        << warheadMessage;
}

void GameDirTest::refusedChoiceKeepsDirectory()
{
    QFETCH(QString, button);
    QFETCH(QString, before);
    QFETCH(QString, answer);
    QFETCH(QString, caption);
    QFETCH(QString, message);

    const bool crysis = button == QLatin1String(CrysisButton);
    const QString other = crysis ? at.warheadDir : at.crysisDir;
    store(crysis ? before : other, crysis ? other : before);
    dialogs->setNextDirectory(answer);
    {
        MainWindow window;
        click(window, qPrintable(button));
        // One chooser per check: a refused directory is not offered again.
        QCOMPARE(dialogs->captions, QStringList{caption});
        QCOMPARE(dialogs->messages, QStringList{message});
    }
    QCOMPARE(stored(storedKey(button)), before);
    QCOMPARE(stored(crysis ? QStringLiteral("crysisWarheadPath") : QStringLiteral("crysisPath")),
             other);
}

void GameDirTest::validChoiceIsStored_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::newRow("Crysis") << CrysisButton << at.crysisDir;
    QTest::newRow("Crysis Warhead") << WarheadButton << at.warheadDir;
    // Stored exactly as the chooser gave it.
    QTest::newRow("Crysis Warhead with trailing separator") << WarheadButton << at.warheadDir + '/';
}

void GameDirTest::validChoiceIsStored()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);

    dialogs->setNextDirectory(answer);
    {
        MainWindow window;
        click(window, qPrintable(button));
        QCOMPARE(dialogs->captions.size(), 1);
        QCOMPARE(dialogs->messages, QStringList());

        // The next check passes without asking.
        dialogs->directoryAnswers.clear();
        click(window, qPrintable(button));
        QCOMPARE(dialogs->captions.size(), 1);
        QCOMPARE(dialogs->messages, QStringList());
    }
    QCOMPARE(stored(storedKey(button)), answer);
    const QString otherKey =
        storedKey(button == QLatin1String(CrysisButton) ? WarheadButton : CrysisButton);
    QCOMPARE(stored(otherKey), QString());

    // And after the next start too.
    {
        MainWindow window;
        click(window, qPrintable(button));
    }
    QCOMPARE(dialogs->captions.size(), 1);
}

void GameDirTest::movedGameAsksAgain()
{
    QTemporaryDir moved;
    LAY_OUT_INSTALLATION(moved.path());
    const QString crysis = standInInstallation(moved.path()).crysisDir;
    store(crysis, QString());
    MainWindow window;
    click(window, CrysisButton);
    QCOMPARE(dialogs->captions.size(), 0);

    QVERIFY(QFile::remove(crysis + "/Game/ZPatch1.pak"));
    dialogs->setNextDirectory(at.crysisDir);
    click(window, CrysisButton);
    QCOMPARE(dialogs->captions,
             QStringList{QStringLiteral("Please select your Crysis root directory")});
    QCOMPARE(dialogs->messages, QStringList());
}

void GameDirTest::choiceForWarhead64ServesWarhead32()
{
    // A game root that holds the marker and nothing else: the job is refused when its
    // files are prepared, so no game is started.
    QTemporaryDir bare;
    QVERIFY(QDir(bare.path()).mkpath(QStringLiteral("Game")));
    QVERIFY(fixtures::writeBytes(bare.path() + "/Game/VPatch1.pak", QByteArray()));
    dialogs->setNextDirectory(bare.path());
    {
        MainWindow window;
        auto *gameBox = window.findChild<QComboBox *>(QStringLiteral("game"));
        QVERIFY(gameBox);
        gameBox->setCurrentIndex(2); // Crysis Warhead 64-bit
        click(window, "addToQueue");
        click(window, "launchBenchmark"); // checks the directory of game 2
        QCOMPARE(dialogs->captions,
                 QStringList{QStringLiteral("Please select your Crysis Warhead root directory")});
        QCOMPARE(dialogs->messages, QStringList());

        click(window, WarheadButton); // game 1
        QCOMPARE(dialogs->captions.size(), 1);
        QCOMPARE(dialogs->messages, QStringList());
    }
    QCOMPARE(stored(QStringLiteral("crysisWarheadPath")), bare.path());
    QCOMPARE(stored(QStringLiteral("crysisPath")), QString());
}

void GameDirTest::markersPerGame_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Crysis") << 0 << "Please select your Crysis root directory";
    QTest::newRow("Warhead 32-bit") << 1 << "Please select your Crysis Warhead root directory";
    QTest::newRow("Warhead 64-bit") << 2 << "Please select your Crysis Warhead root directory";
}

void GameDirTest::markersPerGame()
{
    QFETCH(int, game);
    QFETCH(QString, caption);
    const GameFolder gameFolder = folderOf(Game(game));
    QCOMPARE(chooseDirectoryCaption(gameFolder), caption);
    QCOMPARE(isValidGameDir(at.crysisDir, gameFolder), game == 0);
    QCOMPARE(isValidGameDir(at.warheadDir, gameFolder), game != 0);
    QVERIFY(!isValidGameDir(QString(), gameFolder));
    // The marker is the only test: any entry of that name will do.
    QTemporaryDir bare;
    QVERIFY(QDir(bare.path()).mkpath(QStringLiteral("Game")));
    QVERIFY(fixtures::writeBytes(
        bare.path() + (game == 0 ? "/Game/ZPatch1.pak" : "/Game/VPatch1.pak"), QByteArray()));
    QVERIFY(isValidGameDir(bare.path(), gameFolder));
}

QUILLMARK_GUI_TEST_MAIN(GameDirTest)
#include "test_gamedir.moc"
