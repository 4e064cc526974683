#pragma once

// A run's owner that only records what the run showed and asked, for tests that drive the
// run controller without a window.
#include "run/runowner.h"

#include <QList>
#include <QPair>
#include <QStringList>

class RecordingOwner : public RunOwner
{
public:
    void showProgress(const RunProgress &progress) override { titles << runTitle(progress); }
    void showButtons(bool beginEnabled, bool abortEnabled) override
    {
        buttons = {beginEnabled, abortEnabled};
    }
    void showMessage(const QString &text, const QString &informative) override
    {
        messages << (informative.isEmpty() ? text : text + QStringLiteral("\n\n") + informative);
    }
    void showStep() override { ++steps; }
    void historyUnwritable(const QString &error) override { historyErrors << error; }
    void historyMended(const QString &notice) override { messages << notice; }
    bool checkGameDir(Game game) override
    {
        checkedGames << game;
        return !roots[folderOf(game)].isEmpty();
    }
    GameRoots gameRoots() override { return roots; }
    void showQueueProgress(const QueueProgress &progress) override
    {
        if (progresses.isEmpty() || progresses.last() != progress)
            progresses << progress;
    }
    void runEnded(const RunSummary &summary) override { summaries << summary; }

    GameRoots roots;
    QStringList titles;
    QStringList messages;
    QStringList historyErrors;
    QList<Game> checkedGames;
    QPair<bool, bool> buttons{true, false};
    int steps = 0;
    QList<QueueProgress> progresses; // each change of the progress
    QList<RunSummary> summaries;
};
