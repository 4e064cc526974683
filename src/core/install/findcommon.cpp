#include "install/findcommon.h"

#include "game/gamedir.h"
#include "game/gameinterface.h"
#include "game/games.h"

#include <QDir>
#include <QFileInfo>

namespace findcommon {

std::optional<GameFolder> gameInFolder(const QString &folder)
{
    for (const FolderFacts &facts : GameFolders) {
        if (isValidGameDir(folder, facts.folder))
            return facts.folder;
    }
    return std::nullopt;
}

QString noMarkerReason(std::optional<GameFolder> game)
{
    const auto shown = [](GameFolder folder) {
        return QString(gameiface::marker(folder))
            .mid(1)
            .replace(QLatin1Char('\\'), QLatin1Char('/'));
    };
    if (!game)
        return QStringLiteral("the folder holds no installed game (looked for %1 or %2)")
            .arg(shown(GameFolder::Crysis), shown(GameFolder::Warhead));
    return QStringLiteral("the folder holds no installed %1 (looked for %2)")
        .arg(gameiface::displayName(*game), shown(*game));
}

QString folderOfExecutable(const QString &executable)
{
    QString path = executable;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return QString();
    const QString name = parts.last();
    const QString bin = parts.at(parts.size() - 2);
    const bool gameExe = name.compare(gameiface::CrysisExe, Qt::CaseInsensitive) == 0 ||
                         name.compare(gameiface::Crysis64Exe, Qt::CaseInsensitive) == 0;
    const bool binFolder = bin.compare(gameiface::Bin32, Qt::CaseInsensitive) == 0 ||
                           bin.compare(gameiface::Bin64, Qt::CaseInsensitive) == 0;
    if (!gameExe || !binFolder)
        return QString();
    return path.left(path.lastIndexOf(QLatin1Char('/'))).section(QLatin1Char('/'), 0, -2);
}

bool addFolder(FindResult &result, Installation installation,
               std::optional<GameFolder> expectedGame)
{
    const std::optional<GameFolder> game = gameInFolder(installation.folder);
    if (!QFileInfo(installation.folder).isDir()) {
        result.reject(expectedGame, installation.folder, QStringLiteral("folder does not exist"));
        return false;
    }
    if (!game || (expectedGame && game != expectedGame)) {
        result.reject(expectedGame, installation.folder, noMarkerReason(expectedGame));
        return false;
    }
    installation.game = *game;
    result.found << installation;
    return true;
}

bool addStarted(FindResult &result, const QString &folder, Launcher launcher, const QString &source,
                const std::optional<LaunchProfile> &profile, const QString &why)
{
    if (!profile) {
        result.reject(gameInFolder(folder), folder, why);
        return false;
    }
    Installation found;
    found.folder = folder;
    found.launcher = launcher;
    found.source = source;
    found.profile = *profile;
    return addFolder(result, found, std::nullopt);
}

QString canonical(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
}

int lineAt(const QByteArray &text, qsizetype offset)
{
    return int(text.left(offset).count('\n')) + 1;
}

QString steamappsFolder(const QString &library)
{
    const QString usual = library + QStringLiteral("/steamapps");
    if (QFileInfo(usual).isDir())
        return usual;
    const QStringList folders = QDir(library).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : folders) {
        if (name.compare(QLatin1String("steamapps"), Qt::CaseInsensitive) == 0)
            return library + QLatin1Char('/') + name;
    }
    return usual;
}

QString umuRun(const FindPlaces &places, const QStringList &ownFolders)
{
    const QString path = places.environment.value(QStringLiteral("PATH"));
    for (const QString &folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo candidate(folder + QStringLiteral("/umu-run"));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.filePath();
    }
    for (const QString &folder : places.umuFolders + ownFolders) {
        for (const QString &name : {QStringLiteral("umu-run"), QStringLiteral("umu_run.py")}) {
            const QFileInfo candidate(folder + QLatin1Char('/') + name);
            if (candidate.isFile() && candidate.isExecutable())
                return candidate.filePath();
        }
    }
    return QString();
}

QString umuGameId(GameFolder game)
{
    return QStringLiteral("umu-") + factsOf(game).steamAppId;
}

QList<StoreFolder> storeFolders(const QStringList &programFolders, const QString &driveRoot,
                                FindResult &result)
{
    QList<StoreFolder> folders;
    const auto scan = [&](const QString &parent, Launcher store, bool namedOnly) {
        result.look(parent, QStringLiteral("a store's folder"));
        for (const QString &name : QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!namedOnly || name.contains(QLatin1String("crysis"), Qt::CaseInsensitive))
                folders << StoreFolder{parent + QLatin1Char('/') + name, store};
        }
    };
    for (const QString &program : programFolders)
        scan(program + QStringLiteral("/Electronic Arts/Crytek"), Launcher::Retail, false);
    for (const QString &program : programFolders) {
        scan(program + QStringLiteral("/Origin Games"), Launcher::Ea, true);
        scan(program + QStringLiteral("/EA Games"), Launcher::Ea, true);
    }
    scan(driveRoot + QStringLiteral("/GOG Games"), Launcher::Gog, true);
    for (const QString &program : programFolders)
        scan(program + QStringLiteral("/GOG Galaxy/Games"), Launcher::Gog, true);
    return folders;
}

QStringList storeGameFolders(const QString &prefix, FindResult &result)
{
    const QString drive = prefix + QStringLiteral("/drive_c");
    QStringList folders;
    for (const StoreFolder &found :
         storeFolders({drive + QStringLiteral("/Program Files (x86)"),
                       drive + QStringLiteral("/Program Files")},
                      drive, result))
        folders << found.folder;
    return folders;
}

QString unixPathInPrefix(const QString &path, const QString &prefix)
{
    if (path.size() > 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) {
        QString rest = path.mid(2);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return prefix + QStringLiteral("/drive_") + path.at(0).toLower() + rest;
    }
    return path;
}

QString folderIgnoringCase(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(clean))
        return QString();
    QString found = QStringLiteral("/");
    for (const QString &part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString exact = QDir(found).filePath(part);
        if (QFileInfo(exact).isDir()) {
            found = exact;
            continue;
        }
        QStringList matches;
        for (const QString &name : QDir(found).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (name.compare(part, Qt::CaseInsensitive) == 0)
                matches << name;
        }
        if (matches.size() != 1)
            return QString();
        found = QDir(found).filePath(matches.first());
    }
    return found;
}

} // namespace findcommon

QString launcherName(Launcher launcher)
{
    switch (launcher) {
    case Launcher::Steam:
        return QStringLiteral("Steam");
    case Launcher::Lutris:
        return QStringLiteral("Lutris");
    case Launcher::Heroic:
        return QStringLiteral("Heroic");
    case Launcher::Bottles:
        return QStringLiteral("Bottles");
    case Launcher::Gog:
        return QStringLiteral("GOG");
    case Launcher::Ea:
        return QStringLiteral("EA app");
    case Launcher::Retail:
        return QStringLiteral("Retail");
    case Launcher::Wine:
        break;
    }
    return QStringLiteral("Wine");
}

FindResult findGames(const FindPlaces &places)
{
    FindResult result;
#ifdef Q_OS_WIN
    // The launchers of Windows keep their games in the registry and their own folders; the
    // Linux launchers, Wine prefixes and Proton builds have no place here.
    findWindowsGames(places, result);
#else
    findSteamGames(places, result);
    findLutrisGames(places, result);
    findHeroicGames(places, result);
    findBottlesGames(places, result);
    findWineGames(places, result);
    offerEveryBuild(places, result);
#endif
    return result;
}
