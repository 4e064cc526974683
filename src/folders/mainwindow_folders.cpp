// The window's slots for the game root directories and the screenshot folders.
#include "ui/mainwindow.h"

#include "folders/gamedir.h"
#include "folders/screenshots.h"
#include "platform/platform.h"

bool MainWindow::checkGameDir(int game)
{
    // A reference, so the assignment below changes the stored path itself; any game but 0 uses the
    // Warhead path.
    QString &directory = game == 0 ? crysisPath : crysisWarheadPath;
    // A valid stored path ends it here, so no dialog opens.
    if (isValidGameDir(directory, game))
        return true;

    const QString chosen = Platform::current().chooseDirectory(this, chooseDirectoryCaption(game));
    // The choice is stored only once it passes the same check, so a wrong one leaves the earlier
    // path as it was.
    if (isValidGameDir(chosen, game)) {
        directory = chosen;
        return true;
    }
    Platform::current().showMessage(nullptr, wrongDirectoryMessage(game));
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
    Platform &platform = Platform::current();
    platform.openFolder(screenshotFolder(platform.documentsFolder(), which));
}

void MainWindow::browseCrysisButtonClicked()
{
    openScreenshotFolder(0);
}

void MainWindow::browseCrysisWarheadButtonClicked()
{
    openScreenshotFolder(1);
}
