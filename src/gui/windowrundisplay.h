#pragma once

#include "run/runowner.h"

class MainWindow;

// The window as the owner of its run: the run display is the title of the "benchmark"
// group box, the buttons are "Begin Benchmark" and "Abort", messages are message boxes,
// and the game directories are the window's, checked with its dialogs.
class WindowRunDisplay : public RunOwner
{
public:
    explicit WindowRunDisplay(MainWindow &owner) : window(owner) {}

    void showProgress(const RunProgress &progress) override;
    void showButtons(bool beginEnabled, bool abortEnabled) override;
    void showMessage(const QString &text, const QString &informative = {}) override;
    void showStep() override;
    void historyUnwritable(const QString &error) override;
    void historyMended(const QString &notice) override;
    void journalUnwritable(const QString &error) override;
    void showMachineNotes(const QStringList &findings) override;
    void showQueueProgress(const QueueProgress &progress) override;
    void runEnded(const RunSummary &summary) override;
    bool checkGameDir(Game game) override;
    GameRoots gameRoots() override;

    // Whether the desktop is told when the run ends (the run option).
    void setNotifyWhenDone(bool notify) { notifyWhenDone = notify; }

private:
    MainWindow &window;
    bool journalReported = false;
    bool notifyWhenDone = true;
};
