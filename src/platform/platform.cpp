/*
 * Supplies the default desktop and process calls, mostly by forwarding to proc, desktop and Qt.
 * Callers reach them through current(), which returns the installed replacement or, without one,
 * the static realPlatform.
 */
#include "platform/platform.h"

#include "run/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {
Platform realPlatform;
Platform *installed = nullptr;
} // namespace

Platform::~Platform() = default;

std::uint32_t Platform::findGameProcess()
{
    return proc::findGameProcess();
}

void Platform::endGameProcess(std::uint32_t pid)
{
    proc::endProcess(pid);
}

QString Platform::documentsFolder()
{
    return desktop::documentsFolder();
}

void Platform::openFolder(const QString &path)
{
    desktop::openFolder(path);
}

QString Platform::applicationDir()
{
    return QCoreApplication::applicationDirPath();
}

QString Platform::chooseDirectory(QWidget *parent, const QString &caption)
{
    // Cancelling gives an empty string.
    return QFileDialog::getExistingDirectory(parent, caption, QString(), QFileDialog::ShowDirsOnly);
}

void Platform::showMessage(QWidget *parent, const QString &text)
{
    // exec() runs a nested event loop, so timers still fire while the box is open.
    QMessageBox box(parent);
    box.setText(text);
    box.exec();
}

QString Platform::chooseSaveFile(QWidget *parent, const QString &caption,
                                 const QString &suggestedName)
{
    // documentsFolder() is virtual, so an override also moves the suggested path.
    return QFileDialog::getSaveFileName(parent, caption,
                                        QDir(documentsFolder()).filePath(suggestedName));
}

int Platform::tickIntervalMs()
{
    return 1000;
}

int Platform::launchWaitMs()
{
    return 30000;
}

Platform &Platform::current()
{
    return installed ? *installed : realPlatform;
}

void Platform::setCurrent(Platform *platform)
{
    // Only the pointer is kept: the object must stay alive until another call replaces it.
    installed = platform;
}
