#pragma once

// The real window over stand-in installations of both games, in a private HOME and settings
// store, and the means to drive it as a user would: jobs through the form, the buttons, ticks.
#include "fakedialogs.h"
#include "fakehost.h"
#include "mainwindow.h"
#include "standininstall.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class JobQueue;
class RunController;

namespace benchenv {
// Private HOME, XDG folders and settings store; call before the QApplication exists.
void isolate();

// Prints "<key>_median=", "<key>_max=" and "<key>_all=" lines of the values.
void printValues(const char *key, const std::vector<double> &values);

// Lets events run until done() holds; false, saying what it waited for, after timeoutMs.
bool waitFor(const std::function<bool()> &done, int timeoutMs, const char *what);
} // namespace benchenv

struct BenchJob
{
    int game = 0;
    int timedemo = 0;
    int runs = 1;
    QString cvars;
};

class BenchWindow
{
public:
    // standinBinary: the built stand-in game.
    BenchWindow(const QString &standinBinary, int tickMs, int launchWait);
    ~BenchWindow();

    MainWindow &window() { return *win; }
    JobQueue &queue();
    QString title();
    QString status(int row);
    QString reason(int row); // the Status cell's tooltip

    void addJob(const BenchJob &job);
    void begin();
    void tick();
    RunController &controller();

    // The real process table and waits unless a benchmark sets its own; dialogs answer at
    // once, since a benchmark never waits on a person.
    FakeHost host;
    FakeDialogs dialogs;

private:
    template <typename T> T *widget(const char *name);

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> win;
};
