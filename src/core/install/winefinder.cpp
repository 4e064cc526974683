// Plain Wine prefixes ($WINEPREFIX, else ~/.wine): the retail installations under
// Electronic Arts/Crytek, Origin's and the EA app's folders, and the games of a Windows Steam
// installed in the prefix.
#include "install/findcommon.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QStringList ProgramFolders = {QStringLiteral("drive_c/Program Files (x86)"),
                                    QStringLiteral("drive_c/Program Files")};

void addInstallation(const QString &prefix, const QString &folder, const QString &source,
                     int expectedGame, FindResult &result)
{
    Installation found;
    found.folder = folder;
    found.launcher = Launcher::Wine;
    found.source = source;
    found.profile = wineProfile(QStringLiteral("wine"), prefix);
    found.profile.label = QStringLiteral("System Wine");
    findcommon::addFolder(result, found, expectedGame);
}

void findRetail(const QString &prefix, FindResult &result)
{
    for (const QString &programs : ProgramFolders) {
        const QString crytek =
            prefix + QLatin1Char('/') + programs + QStringLiteral("/Electronic Arts/Crytek");
        result.looked << crytek;
        const QDir folder(crytek);
        for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            addInstallation(prefix, folder.filePath(name), crytek, -1, result);
    }
}

// Origin ("Origin Games") and the EA app ("EA Games") keep each game in a folder of its name,
// among every other game of the account: only the games' own folders are candidates.
void findEaApps(const QString &prefix, FindResult &result)
{
    for (const QString &programs : ProgramFolders) {
        for (const QString &library :
             {QStringLiteral("Origin Games"), QStringLiteral("EA Games")}) {
            const QString games = prefix + QLatin1Char('/') + programs + QLatin1Char('/') + library;
            result.looked << games;
            const QDir folder(games);
            for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (name.contains(QLatin1String("crysis"), Qt::CaseInsensitive))
                    addInstallation(prefix, folder.filePath(name), games, -1, result);
            }
        }
    }
}

void findWindowsSteam(const QString &prefix, FindResult &result)
{
    const QString steamapps =
        prefix + QStringLiteral("/drive_c/Program Files (x86)/Steam/steamapps");
    for (const auto &[appId, game] :
         {std::pair{QStringLiteral("17300"), 0}, std::pair{QStringLiteral("17330"), 1}}) {
        const QString manifest =
            steamapps + QStringLiteral("/appmanifest_") + appId + QStringLiteral(".acf");
        const QString folder = steamManifestFolder(manifest, game, result);
        if (folder.isEmpty())
            continue;
        addInstallation(prefix, folder, manifest, game, result);
    }
}

} // namespace

void findWineGames(const FindPlaces &places, FindResult &result)
{
    const QString prefix = places.environment.value(QStringLiteral("WINEPREFIX"));
    const QString path = prefix.isEmpty() ? places.home + QStringLiteral("/.wine") : prefix;
    result.looked << path;
    if (!QFileInfo(path + QStringLiteral("/drive_c")).isDir())
        return;
    findRetail(path, result);
    findEaApps(path, result);
    findWindowsSteam(path, result);
}
