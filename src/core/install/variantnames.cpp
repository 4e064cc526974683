#include "install/variantnames.h"

#include "game/gameinterface.h"
#include "install/findcommon.h"
#include "install/findreport.h"
#include "os/launchcommand.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace variantnames {

QList<LaunchProfile> waysToStart(const Installation &installation)
{
    return QList<LaunchProfile>{installation.profile} + installation.otherProfiles;
}

const Installation *installationAt(const FindResult &found, GameFolder game, const QString &folder)
{
    const QString wanted = findcommon::canonical(folder);
    for (const Installation &installation : found.found) {
        if (installation.game == game && findcommon::canonical(installation.folder) == wanted)
            return &installation;
    }
    return nullptr;
}

namespace {

// What tellApart puts after a shared label: " [<folder>]".
QString folderMark(const QString &folder)
{
    return QStringLiteral(" [") + folder + QLatin1Char(']');
}

// The folder a way starts from: a Proton script's build, umu's PROTONPATH, a Wine binary's
// build (the folder above its bin), else the command's program.
QString startFolder(const LaunchProfile &way)
{
    if (way.kind == LaunchKind::Umu)
        return environmentValue(way.environment, QStringLiteral("PROTONPATH"));
    const QFileInfo program(commandProgram(way.command));
    if (way.kind == LaunchKind::Proton)
        return program.path();
    if (program.dir().dirName() == QLatin1String("bin"))
        return QFileInfo(program.path()).path();
    return program.filePath();
}

} // namespace

void tellApart(QList<LaunchProfile> &ways)
{
    QHash<QString, QList<int>> byLabel;
    for (int i = 0; i < ways.size(); ++i)
        byLabel[launchLabel(ways.at(i)).toCaseFolded()] << i;
    for (const QList<int> &alike : std::as_const(byLabel)) {
        if (alike.size() < 2)
            continue;
        QHash<QString, int> names;
        for (int i : alike)
            ++names[QFileInfo(startFolder(ways.at(i))).fileName().toCaseFolded()];
        for (int i : alike) {
            LaunchProfile &way = ways[i];
            const QString folder = startFolder(way);
            const QString name = QFileInfo(folder).fileName();
            way.label =
                launchLabel(way) + folderMark(name.isEmpty() || names.value(name.toCaseFolded()) > 1
                                                  ? QDir::toNativeSeparators(folder)
                                                  : name);
        }
    }
}

void tellApart(Installation &installation)
{
    QList<LaunchProfile> ways = waysToStart(installation);
    tellApart(ways);
    installation.profile = ways.takeFirst();
    installation.otherProfiles = ways;
}

const LaunchProfile *wayNamed(const QList<LaunchProfile> &ways, const QString &name,
                              QStringList *sharedBy)
{
    QString bare = name.trimmed();
    if (bare.endsWith(findreport::LaunchersChoiceMark))
        bare.chop(findreport::LaunchersChoiceMark.size());
    QList<const LaunchProfile *> named;
    QStringList sharing;
    for (const LaunchProfile &way : ways) {
        const QString label = launchLabel(way);
        if (label.compare(bare, Qt::CaseInsensitive) == 0)
            named << &way;
        // A name tellApart gave a folder to: the bare label names each of the ways.
        const qsizetype mark = label.lastIndexOf(QStringLiteral(" ["));
        if (mark > 0 && label.endsWith(QLatin1Char(']')) &&
            QStringView(label).left(mark).compare(bare, Qt::CaseInsensitive) == 0)
            sharing << label;
    }
    if (named.size() == 1)
        return named.first();
    if (sharedBy) {
        for (const LaunchProfile *way : std::as_const(named))
            sharing << launchLabel(*way);
        *sharedBy = named.size() > 1 || sharing.size() > 1 ? sharing : QStringList();
    }
    return nullptr;
}

namespace {

QString quotedNames(const QList<LaunchProfile> &ways)
{
    QStringList names;
    for (const LaunchProfile &way : ways)
        names << QLatin1Char('"') + launchLabel(way) + QLatin1Char('"');
    return names.join(QStringLiteral(", "));
}

} // namespace

QStringList lookUp(QList<BenchmarkJob> &jobs, const FindResult &found,
                   const GameFolderPaths &folders)
{
    QStringList errors;
    for (int i = 0; i < jobs.size(); ++i) {
        BenchmarkJob &job = jobs[i];
        if (job.variant.startsWith.isEmpty())
            continue;
        const GameFolder game = folderOf(job.game);
        const QString &folder = folders[game];
        const QString name = gameiface::displayName(game);
        const Installation *installation =
            folder.isEmpty() ? nullptr : installationAt(found, game, folder);
        const QString prefix = QStringLiteral("job %1: \"startsWith\": \"%2\": ")
                                   .arg(i + 1)
                                   .arg(job.variant.startsWith);
        if (installation == nullptr) {
            errors << prefix + (folder.isEmpty()
                                    ? QStringLiteral("no folder of %1 is set").arg(name)
                                    : QStringLiteral("no launcher has %1 at %2, so the ways it "
                                                     "starts are not known (see --find-games)")
                                          .arg(name, QDir::toNativeSeparators(folder)));
            continue;
        }
        const QList<LaunchProfile> ways = waysToStart(*installation);
        QStringList sharedBy;
        const LaunchProfile *way = wayNamed(ways, job.variant.startsWith, &sharedBy);
        if (way == nullptr && !sharedBy.isEmpty()) {
            QStringList quoted;
            for (const QString &label : std::as_const(sharedBy))
                quoted << QLatin1Char('"') + label + QLatin1Char('"');
            errors << prefix + QStringLiteral("more than one way %1 at %2 starts is called so; "
                                              "name one of %3")
                                   .arg(name, QDir::toNativeSeparators(installation->folder),
                                        quoted.join(QStringLiteral(", ")));
            continue;
        }
        if (way == nullptr) {
            errors << prefix + QStringLiteral("not a way %1 at %2 starts; it starts with %3")
                                   .arg(name, QDir::toNativeSeparators(installation->folder),
                                        quotedNames(ways));
            continue;
        }
        job.variant.profile = *way;
    }
    errors.removeDuplicates();
    return errors;
}

QStringList problems(const QList<BenchmarkJob> &jobs, const RunOptions &options)
{
    QStringList lines;
    for (int i = 0; i < jobs.size(); ++i) {
        const QString problem =
            variantProblem(options.launchFor(jobs.at(i).game), jobs.at(i).variant);
        if (!problem.isEmpty())
            lines << QStringLiteral("job %1: \"variantWrapper\": ").arg(i + 1) + problem;
    }
    return lines;
}

} // namespace variantnames
