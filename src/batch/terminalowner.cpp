#include "terminalowner.h"

#include "game/gamedir.h"
#include "game/games.h"
#include "os/terminaltext.h"
#include "queue/jobqueue.h"

#include <QDateTime>
#include <QTextStream>

TerminalOwner::TerminalOwner(QTextStream &stream, bool isTerminal, const JobQueue &model,
                             const GameRoots &gameRoots)
    : out(stream), terminal(isTerminal), jobs(model), roots(gameRoots)
{
    elapsed.start();
}

void TerminalOwner::showProgress(const RunProgress &now)
{
    if (progressShown && now == progress)
        return;
    progress = now;
    progressShown = true;
    showStep();
}

QString TerminalOwner::progressText() const
{
    const int running = jobs.firstWithStatus(StatusRunning);
    const int total = jobs.size();
    const int number = running + 1;
    QString step = progressShown ? runStepText(progress) : QString();
    const qint64 seconds = elapsed.elapsed() / 1000;
    const QString time =
        QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (number == 0)
        return QStringLiteral("[%1] %2").arg(time, oneLine(step));
    if (step.isEmpty())
        step = QStringLiteral("Preparing");
    QString line = QStringLiteral("[%1] job %2 of %3: %4 - %5")
                       .arg(time)
                       .arg(number)
                       .arg(total)
                       .arg(oneLine(jobs.at(running).description.trimmed()), oneLine(step));
    // On a terminal the line is rewritten in place, so it can carry the time left; piped,
    // a line per step stays a line per step.
    if (terminal && queueProgress.active) {
        line += QStringLiteral(" - ") + timeLeftText(queueProgress.leftMs);
        if (queueProgress.leftMs)
            line += QStringLiteral(", ") +
                    finishTimeText(*queueProgress.leftMs, QDateTime::currentDateTime());
    }
    return line;
}

void TerminalOwner::showStep()
{
    const QString line = progressText();
    if (terminal) {
        // Back to the line's start, the new text, and the rest of the old one cleared.
        out << '\r' << line << "\x1b[K";
        lineOpen = true;
        out.flush();
        return;
    }
    // Piped: a line per step; neither the elapsed time nor another launching dot makes one.
    QString step = line.mid(line.indexOf(QLatin1Char(']')));
    while (step.endsWith(QLatin1Char('.')))
        step.chop(1);
    if (step == lastLine)
        return;
    lastLine = step;
    out << line << '\n';
    out.flush();
}

void TerminalOwner::finishLine()
{
    if (lineOpen)
        out << '\n';
    lineOpen = false;
    out.flush();
}

void TerminalOwner::showMessage(const QString &text, const QString &informative)
{
    finishLine();
    out << visible(text) << '\n';
    if (!informative.isEmpty())
        out << visible(informative) << '\n';
    out.flush();
}

void TerminalOwner::showMachineNotes(const QStringList &findings)
{
    finishLine();
    out.flush();
    QTextStream err(stderr);
    for (const QString &finding : findings)
        err << "quillmark-batch: before the run: " << oneLine(finding) << '\n';
    err.flush();
}

void TerminalOwner::journalUnwritable(const QString &error)
{
    if (journalReported)
        return;
    journalReported = true;
    showMessage(QStringLiteral("The run journal cannot be written: %1 (the run goes on, but "
                               "--resume cannot continue it)")
                    .arg(oneLine(error)));
}

void TerminalOwner::historyMended(const QString &notice)
{
    showMessage(QStringLiteral("The results history was put right: %1").arg(oneLine(notice)));
}

void TerminalOwner::historyUnwritable(const QString &error)
{
    if (historyReported)
        return;
    historyReported = true;
    showMessage(QStringLiteral("The results history cannot be written: %1 (the run goes on)")
                    .arg(oneLine(error)));
}

bool TerminalOwner::checkGameDir(Game game)
{
    const GameFolder folder = folderOf(game);
    const QString root = roots[folder];
    if (isValidGameDir(root, folder))
        return true;
    showMessage(QStringLiteral("%1 (%2 is not one; set \"%3\" in the queue file)")
                    .arg(wrongDirectoryMessage(folder),
                         root.isEmpty() ? QStringLiteral("none is set") : oneLine(root),
                         factsOf(folder).pathKey));
    return false;
}
