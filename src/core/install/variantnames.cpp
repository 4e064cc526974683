#include "install/variantnames.h"

#include "game/gameinterface.h"
#include "install/findcommon.h"
#include "install/findreport.h"

#include <QDir>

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

const LaunchProfile *wayNamed(const QList<LaunchProfile> &ways, const QString &name)
{
    QString bare = name.trimmed();
    if (bare.endsWith(findreport::LaunchersChoiceMark))
        bare.chop(findreport::LaunchersChoiceMark.size());
    for (const LaunchProfile &way : ways) {
        if (launchLabel(way).compare(bare, Qt::CaseInsensitive) == 0)
            return &way;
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
        const LaunchProfile *way = wayNamed(ways, job.variant.startsWith);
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

} // namespace variantnames
