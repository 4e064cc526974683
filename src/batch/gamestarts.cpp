#include "gamestarts.h"

#include "game/gameinterface.h"
#include "game/games.h"
#include "os/launchcommand.h"
#include "run/launchprofile.h"

#include <QDir>

namespace {

QString startLine(Game game, const QueueFile &queue, const QSettings &store,
                  const RunOptions &options)
{
    const RunFolder folder = runFolder(queue, folderOf(game), store);
    const QString &root = folder.path;
    QString line = gameiface::displayName(folderOf(game));
    if (game != GameCrysis)
        line += game == GameWarhead64 ? QStringLiteral(" (64-bit)") : QStringLiteral(" (32-bit)");
    if (root.isEmpty())
        return line + QStringLiteral(": no game folder (set one with --find-games --save or "
                                     "in the window)");
    line += QStringLiteral(": game folder %1 (%2)")
                .arg(QDir::toNativeSeparators(root), folder.fromQueue
                                                         ? QStringLiteral("from the queue file")
                                                         : QStringLiteral("stored"));
    const gameiface::LaunchFields fields = gameiface::launchFields(game);
    const QString program = gameiface::executablePath(
        gameiface::launchDirectory(root, fields.binDir), fields.executable);
    const LaunchProfile profile = options.launchFor(game);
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
    if (folder.fromQueue && !folder.stored.isEmpty() && QDir(root) != QDir(folder.stored))
        line += QStringLiteral("; the stored folder is %1")
                    .arg(QDir::toNativeSeparators(folder.stored));
    return line;
}

} // namespace

RunFolder runFolder(const QueueFile &queue, GameFolder folder, const QSettings &store)
{
    const bool crysis = folder == GameFolder::Crysis;
    const QString &own = crysis ? queue.crysisPath : queue.crysisWarheadPath;
    const QString stored = store.value(factsOf(folder).pathKey).toString();
    return {own.isEmpty() ? stored : own, !own.isEmpty(), stored};
}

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
