// The window's slots for the game root directories and the screenshot folders.
#include "mainwindow.h"

#include "game/gamedir.h"
#include "game/screenshots.h"
#include "dialogs.h"

bool MainWindow::checkGameDir(int game)
{
    QString &directory = game == 0 ? crysisPath : crysisWarheadPath;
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
    checkGameDir(0);
}

void MainWindow::selectCrysisWarheadDirButtonClicked()
{
    checkGameDir(1);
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
