#pragma once

#include "platform/platform.h"

#include <QStringList>
#include <functional>

// A platform for tests: dialogs answer from a script and record what they were asked, the
// desktop calls are recorded, the waits are the test's own. The process table is the
// real one.
class TestPlatform : public Platform
{
public:
    TestPlatform() { Platform::setCurrent(this); }
    ~TestPlatform() override { Platform::setCurrent(nullptr); }
    TestPlatform(const TestPlatform &) = delete;
    TestPlatform &operator=(const TestPlatform &) = delete;

    QString documentsFolder() override { return documents; }
    void openFolder(const QString &path) override { openedFolders << path; }
    QString applicationDir() override
    {
        return appDir.isNull() ? Platform::applicationDir() : appDir;
    }
    QString chooseDirectory(QWidget *, const QString &caption) override
    {
        captions << caption;
        if (duringDirectoryDialog)
            duringDirectoryDialog(); // what may happen in the dialog's own event loop
        return directoryAnswers.isEmpty() ? QString() : directoryAnswers.takeFirst();
    }
    void showMessage(QWidget *, const QString &text) override { messages << text; }
    QString chooseSaveFile(QWidget *, const QString &caption, const QString &suggestedName) override
    {
        saveCaptions << caption;
        suggestedNames << suggestedName;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    int tickIntervalMs() override { return tickMs; }
    int launchWaitMs() override { return launchWait; }

    // Answers and settings.
    QString documents = QStringLiteral("/home/tester/Documents");
    QString appDir;
    QStringList directoryAnswers;
    QStringList saveAnswers;       // file names chooseSaveFile gives, in turn; then "cancelled"
    int tickMs = 24 * 3600 * 1000; // tests invoke the ticks themselves
    int launchWait = 0;
    std::function<void()> duringDirectoryDialog;

    // What was asked.
    QStringList openedFolders;
    QStringList captions;
    QStringList messages;
    QStringList saveCaptions;
    QStringList suggestedNames;
};
