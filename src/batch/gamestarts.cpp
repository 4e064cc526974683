#include "gamestarts.h"

#include "game/gameinterface.h"
#include "os/launchcommand.h"
#include "run/launchprofile.h"

#include <QDir>

namespace {

const char *const FolderKeys[] = {"crysisPath", "crysisWarheadPath", "crysisWarheadPath"};

QString startLine(Game game, const QueueFile &queue, const QSettings &store,
                  const RunOptions &options)
{
    const QString fromQueue = game == GameCrysis ? queue.crysisPath : queue.crysisWarheadPath;
    const QString stored = store.value(QLatin1String(FolderKeys[game])).toString();
    const QString root = fromQueue.isEmpty() ? stored : fromQueue;
    QString line = gameiface::displayName(game);
    if (game != GameCrysis)
        line += game == GameWarhead64 ? QStringLiteral(" (64-bit)") : QStringLiteral(" (32-bit)");
    if (root.isEmpty())
        return line + QStringLiteral(": no game folder (set one with --find-games --save or "
                                     "in the window)");
    line += QStringLiteral(": game folder %1 (%2)")
                .arg(QDir::toNativeSeparators(root), fromQueue.isEmpty()
                                                         ? QStringLiteral("stored")
                                                         : QStringLiteral("from the queue file"));
    const gameiface::LaunchFields fields = gameiface::launchFields(game);
    const QString program = gameiface::executablePath(
        gameiface::launchDirectory(root, fields.binDir), fields.executable);
    const LaunchProfile profile = options.launchFor(game == GameCrysis ? 0 : 1);
    // The command as the launch will build it, the game's own arguments aside.
    QString missing;
    const LaunchCommand command = wrappedCommand(profileCommand(profile, program, {}, &missing),
                                                 options.launchThrough, &missing);
    line += QStringLiteral("; runs %1 (launch profile: %2)")
                .arg(QStringList(QStringList{command.program} + command.arguments)
                         .join(QLatin1Char(' ')),
                     launchKindName(profile.kind));
    if (!missing.isEmpty())
        line += QStringLiteral("; %1 is not there").arg(missing);
    if (!fromQueue.isEmpty() && !stored.isEmpty() && QDir(fromQueue) != QDir(stored))
        line += QStringLiteral("; the stored folder is %1").arg(QDir::toNativeSeparators(stored));
    return line;
}

} // namespace

QStringList gameStartLines(const QueueFile &queue, const QSettings &store,
                           const RunOptions &options)
{
    bool used[3] = {false, false, false};
    for (const BenchmarkJob &job : queue.jobs) {
        if (job.game >= GameCrysis && job.game <= GameWarhead64)
            used[job.game] = true;
    }
    QStringList lines;
    for (const Game game : {GameCrysis, GameWarhead32, GameWarhead64}) {
        if (used[game])
            lines << startLine(game, queue, store, options);
    }
    return lines;
}
