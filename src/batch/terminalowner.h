#pragma once

#include "run/runowner.h"

#include <QElapsedTimer>
#include <QString>

class JobQueue;
class QTextStream;

// The run's owner on a terminal: the progress is one line rewritten in place on a terminal,
// one line per step otherwise; the directories are the queue file's or the stored ones, and
// a missing one is reported, not asked for.
class TerminalOwner : public RunOwner
{
public:
    TerminalOwner(QTextStream &out, bool terminal, const JobQueue &jobs, const GameRoots &roots);

    void showProgress(const RunProgress &progress) override;
    void showButtons(bool, bool) override {}
    void showMessage(const QString &text, const QString &informative = {}) override;
    void showStep() override;
    void historyUnwritable(const QString &error) override;
    void historyMended(const QString &notice) override;
    void journalUnwritable(const QString &error) override;
    void showMachineNotes(const QStringList &findings) override;
    void showQueueProgress(const QueueProgress &now) override { queueProgress = now; }
    bool checkGameDir(Game game) override;
    GameRoots gameRoots() override { return roots; }

    // Ends a rewritten line, so that what follows starts on a line of its own.
    void finishLine();

private:
    QString progressText() const;

    QTextStream &out;
    bool terminal;
    const JobQueue &jobs;
    GameRoots roots;
    RunProgress progress;
    QueueProgress queueProgress;
    bool progressShown = false;
    QString lastLine;
    bool lineOpen = false;
    bool historyReported = false;
    bool journalReported = false;
    QElapsedTimer elapsed;
};
