#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

// The window's touch points with the desktop and the operating system. The real
// implementation is the default; tests install their own with Platform::setCurrent().
class Platform
{
public:
    virtual ~Platform();

    // Process table.
    virtual std::uint32_t findGameProcess();
    virtual void endGameProcess(std::uint32_t pid);

    // Desktop.
    virtual QString documentsFolder();
    virtual void openFolder(const QString &path);
    virtual QString applicationDir();

    // Dialogs.
    virtual QString chooseDirectory(QWidget *parent, const QString &caption);
    virtual void showMessage(QWidget *parent, const QString &text);
    // A file name to write to, suggestedName offered in the documents folder; empty when
    // the user cancels.
    virtual QString chooseSaveFile(QWidget *parent, const QString &caption,
                                   const QString &suggestedName);

    // Waits of the run: the poll interval and the longest launch wait.
    virtual int tickIntervalMs();
    virtual int launchWaitMs();

    static Platform &current();
    // Installs a replacement (not owned); nullptr restores the real one.
    static void setCurrent(Platform *platform);
};

// Implemented once per operating system (desktop_linux.cpp, desktop_win.cpp).
namespace desktop {
QString documentsFolder();
void openFolder(const QString &path);
} // namespace desktop
