#include "gamestarts.h"

#include "game/gameinterface.h"
#include "game/games.h"
#include "os/launchcommand.h"
#include "os/launchprofile.h"

#include <QDir>

namespace {

// "; runs <command> (launch profile: <kind>)": the command as the launch will build it, the
// game's own arguments aside.
QString runsText(const LaunchProfile &profile, const QString &program, const RunOptions &options)
{
    QString missing;
    const LaunchCommand command = wrappedCommand(profileCommand(profile, program, {}, &missing),
                                                 options.launchThrough, &missing);
    QString text = QStringLiteral("; runs %1 (launch profile: %2)")
                       .arg(QStringList(QStringList{command.program} + command.arguments)
                                .join(QLatin1Char(' ')),
                            launchKindName(profile.kind));
    if (!missing.isEmpty())
        text += QStringLiteral("; %1 is not there").arg(missing);
    return text;
}

QString startLine(Game game, const LaunchVariant &variant, const QueueFile &queue,
                  const QSettings &store, const RunOptions &options)
{
    const RunFolder folder = runFolder(queue, folderOf(game), store);
    const QString &root = folder.path;
    QString line = gameiface::displayName(folderOf(game));
    if (game != GameCrysis)
        line += game == GameWarhead64 ? QStringLiteral(" (64-bit)") : QStringLiteral(" (32-bit)");
    if (!variant.isEmpty())
        line += QStringLiteral(" [") + variantName(variant) + QLatin1Char(']');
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
    line += runsText(variantProfile(options.launchFor(game), variant), program, options);
    if (const QString problem = gameiface::executableProblem(program); !problem.isEmpty())
        line += QStringLiteral("; ") + problem;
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
    // Each game once per way its jobs start, in the order of the games.
    QList<LaunchVariant> used[3];
    for (const BenchmarkJob &job : queue.jobs) {
        if (job.game < GameCrysis || job.game > GameWarhead64)
            continue;
        QList<LaunchVariant> &variants = used[job.game];
        if (std::none_of(variants.begin(), variants.end(),
                         [&](const LaunchVariant &v) { return v.sameAs(job.variant); }))
            variants << job.variant;
    }
    QStringList lines;
    for (const Game game : {GameCrysis, GameWarhead32, GameWarhead64}) {
        for (const LaunchVariant &variant : std::as_const(used[game]))
            lines << startLine(game, variant, queue, store, options);
    }
    return lines;
}
