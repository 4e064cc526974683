#pragma once

#include "platform/platform.h"

// The real platform with the dialogs answered at once (a benchmark never waits on a person)
// and the program's own folder set to the stand-in installation's. Ticks and the launch wait
// keep the real values unless a benchmark sets its own.
class BenchPlatform : public Platform
{
public:
    BenchPlatform() { Platform::setCurrent(this); }
    ~BenchPlatform() override { Platform::setCurrent(nullptr); }
    BenchPlatform(const BenchPlatform &) = delete;
    BenchPlatform &operator=(const BenchPlatform &) = delete;

    QString documentsFolder() override { return appDir; }
    void openFolder(const QString &) override {}
    QString applicationDir() override { return appDir; }
    QString chooseDirectory(QWidget *, const QString &) override { return {}; }
    void showMessage(QWidget *, const QString &) override {}
    int tickIntervalMs() override { return tickMs < 0 ? Platform::tickIntervalMs() : tickMs; }
    int launchWaitMs() override { return launchWait < 0 ? Platform::launchWaitMs() : launchWait; }

    QString appDir;
    int tickMs = -1;
    int launchWait = -1;
};
