// The window's slots for the game root directories and the screenshot folders.
#include "mainwindow.h"

#include "dialogs.h"
#include "game/gamedir.h"
#include "game/screenshots.h"

bool MainWindow::checkGameDir(Game game)
{
    QString &directory = game == GameCrysis ? crysisPath : crysisWarheadPath;
    if (isValidGameDir(directory, game))
        return true;

    const QString chosen = Dialogs::current().chooseDirectory(this, chooseDirectoryCaption(game));
    if (isValidGameDir(chosen, game)) {
        directory = chosen;
        return true;
    }
    Dialogs::current().showMessage(nullptr, wrongDirectoryMessage(game));
    return false;
}

void MainWindow::selectCrysisDirButtonClicked()
{
    checkGameDir(GameCrysis);
}

void MainWindow::selectCrysisWarheadDirButtonClicked()
{
    checkGameDir(GameWarhead32);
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
