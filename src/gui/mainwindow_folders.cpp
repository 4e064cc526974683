// The window's slots for the game root directories and the screenshot folders.
#include "game/games.h"
#include "mainwindow.h"

#include "dialogs.h"
#include "findgamesdialog.h"
#include "game/gamedir.h"
#include "game/screenshots.h"
#include "install/installations.h"
#include "run/runoptions.h"

#include <QDir>
#include <QSettings>

bool MainWindow::checkGameDir(Game game)
{
    const GameFolder folder = folderOf(game);
    QString &directory = gameFolders[folder];
    if (isValidGameDir(directory, folder))
        return true;

    const QString chosen = Dialogs::current().chooseDirectory(this, chooseDirectoryCaption(folder));
    if (isValidGameDir(chosen, folder)) {
        directory = chosen;
        return true;
    }
    Dialogs::current().showMessage(nullptr, wrongDirectoryMessage(folder));
    return false;
}

void MainWindow::selectCrysisDirButtonClicked()
{
    checkGameDir(Game::Crysis);
}

void MainWindow::selectCrysisWarheadDirButtonClicked()
{
    checkGameDir(Game::Warhead32);
}

void MainWindow::findGamesButtonClicked()
{
    const FindResult result =
        findGames({QDir::homePath(), QProcessEnvironment::systemEnvironment()});
    FoundChoice chosen;
    if (!Dialogs::current().chooseFoundGame(this, result, &chosen))
        return;
    QString &directory = gameFolders[*chosen.game];
    directory = QDir::toNativeSeparators(chosen.folder);
    settings->setValue(factsOf(*chosen.game).pathKey, directory);
    writeLaunchProfile(*settings, *chosen.game, chosen.profile);
    settings->sync();
}

void MainWindow::openScreenshotFolder(int which)
{
    Dialogs &dialogs = Dialogs::current();
    dialogs.openFolder(screenshotFolder(dialogs.documentsFolder(), which));
}

void MainWindow::browseCrysisButtonClicked()
{
    openScreenshotFolder(0);
}

void MainWindow::browseCrysisWarheadButtonClicked()
{
    openScreenshotFolder(1);
}
