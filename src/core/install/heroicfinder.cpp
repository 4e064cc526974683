// Heroic's games: one JSON file per game in <config>/heroic/GamesConfig, keyed by the game's
// app name, with its prefix, its Wine or Proton build and the executable it starts.
#include "install/findcommon.h"
#include "os/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QStringList heroicConfigFolders(const FindPlaces &places)
{
    const QString xdgConfig = places.environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    return {(xdgConfig.isEmpty() ? places.home + QStringLiteral("/.config") : xdgConfig) +
                QStringLiteral("/heroic/GamesConfig"),
            places.home +
                QStringLiteral("/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig")};
}

// The game's settings: the object under its app name (the file's base name), else the only
// object in the file, else the file's own top level.
QJsonObject gameSettings(const QJsonObject &top, const QString &appName)
{
    if (top.value(appName).isObject())
        return top.value(appName).toObject();
    if (top.size() == 1 && top.begin().value().isObject())
        return top.begin().value().toObject();
    return top;
}

// Any Steam root of the home, which Proton wants to know of even when Steam is not used.
QString steamRootFor(const FindPlaces &places)
{
    for (const QString &path :
         {QStringLiteral("/.steam/root"), QStringLiteral("/.local/share/Steam")}) {
        if (QFileInfo(places.home + path).isDir())
            return findcommon::canonical(places.home + path);
    }
    return places.home + QStringLiteral("/.steam/steam");
}

void readGameConfig(const FindPlaces &places, const QString &path, FindResult &result)
{
    QString readError;
    const QByteArray text =
        regularfile::read(path, regularfile::MostLauncherFileBytes, &readError);
    if (!readError.isEmpty()) {
        result.reject(-1, path, readError);
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString what =
            document.isNull() ? error.errorString() : QStringLiteral("not a JSON object");
        result.reject(-1, path,
                      QStringLiteral("%1:%2: %3")
                          .arg(path)
                          .arg(findcommon::lineAt(text, error.offset))
                          .arg(what));
        return;
    }
    const QJsonObject settings =
        gameSettings(document.object(), QFileInfo(path).completeBaseName());
    const QString targetExe = settings.value(QStringLiteral("targetExe")).toString();
    const QString gameFolder = findcommon::folderOfExecutable(targetExe);
    if (gameFolder.isEmpty())
        return; // another game, or one without a chosen executable
    const QString prefix = settings.value(QStringLiteral("winePrefix")).toString();
    const QJsonObject wine = settings.value(QStringLiteral("wineVersion")).toObject();
    const QString binary = wine.value(QStringLiteral("bin")).toString();
    const QString type = wine.value(QStringLiteral("type")).toString();
    const int game = findcommon::gameInFolder(gameFolder);
    if (binary.isEmpty() || !QFileInfo(binary).isFile()) {
        result.reject(game, gameFolder,
                      QStringLiteral("Heroic's %1 build not found: %2")
                          .arg(type.isEmpty() ? QStringLiteral("wine") : type,
                               binary.isEmpty() ? QStringLiteral("(none set)") : binary));
        return;
    }
    Installation found;
    found.folder = gameFolder;
    found.launcher = Launcher::Heroic;
    found.source = path;
    found.profile = type == QLatin1String("proton")
                        ? protonProfile(binary, prefix, steamRootFor(places), QString())
                        : wineProfile(binary, prefix);
    findcommon::addFolder(result, found, -1);
}

} // namespace

void findHeroicGames(const FindPlaces &places, FindResult &result)
{
    for (const QString &folder : heroicConfigFolders(places)) {
        result.looked << folder;
        const QDir configs(folder);
        for (const QString &name : configs.entryList({QStringLiteral("*.json")}, QDir::Files))
            readGameConfig(places, configs.filePath(name), result);
    }
}
