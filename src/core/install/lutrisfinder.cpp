// Lutris's games: one YAML file per game in <config>/games, its Wine runner's version merged
// from system.yml < runners/wine.yml < the game's file, the runner under
// ~/.local/share/lutris/runners/wine/<version>/bin/wine.
#include "install/findcommon.h"
#include "os/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <yaml-cpp/yaml.h>

namespace {

struct YamlFile
{
    YAML::Node node;
    QString error; // "<path>:<line>: <what>"
};

YamlFile readYaml(const QString &path)
{
    YamlFile file;
    QString readError;
    const QByteArray bytes =
        regularfile::read(path, regularfile::MostLauncherFileBytes, &readError);
    if (!readError.isEmpty()) {
        file.error = readError;
        return file;
    }
    try {
        file.node = YAML::Load(bytes.toStdString());
    } catch (const YAML::Exception &error) {
        file.error = QStringLiteral("%1:%2: %3")
                         .arg(path)
                         .arg(error.mark.is_null() ? 0 : error.mark.line + 1)
                         .arg(QString::fromStdString(error.msg));
    }
    return file;
}

// The text at section/key of a YAML mapping; empty when it is missing or not text.
QString textAt(const YAML::Node &root, const char *section, const char *key)
{
    try {
        if (!root.IsMap())
            return QString();
        const YAML::Node sectionNode = root[section];
        if (!sectionNode || !sectionNode.IsMap())
            return QString();
        const YAML::Node value = sectionNode[key];
        if (!value || !value.IsScalar())
            return QString();
        return QString::fromStdString(value.Scalar());
    } catch (const YAML::Exception &) {
        return QString();
    }
}

QString lutrisDataFolder(const FindPlaces &places)
{
    const QString xdgData = places.environment.value(QStringLiteral("XDG_DATA_HOME"));
    return (xdgData.isEmpty() ? places.home + QStringLiteral("/.local/share") : xdgData) +
           QStringLiteral("/lutris");
}

QString lutrisConfigFolder(const FindPlaces &places, FindResult &result)
{
    const QString xdgConfig = places.environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    const QString config =
        (xdgConfig.isEmpty() ? places.home + QStringLiteral("/.config") : xdgConfig) +
        QStringLiteral("/lutris");
    const QString data = lutrisDataFolder(places);
    for (const QString &folder : {config, data}) {
        result.looked << folder + QStringLiteral("/games");
        if (QFileInfo(folder + QStringLiteral("/games")).isDir())
            return folder;
    }
    return QString();
}

} // namespace

void findLutrisGames(const FindPlaces &places, FindResult &result)
{
    const QString folder = lutrisConfigFolder(places, result);
    if (folder.isEmpty())
        return;
    // Settings that hold for every game unless its own file says otherwise.
    QList<YAML::Node> shared;
    for (const QString &name : {QStringLiteral("runners/wine.yml"), QStringLiteral("system.yml")}) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path))
            continue;
        const YamlFile file = readYaml(path);
        if (!file.error.isEmpty())
            result.reject(-1, path, file.error);
        else
            shared << file.node;
    }
    const QDir games(folder + QStringLiteral("/games"));
    for (const QString &name : games.entryList({QStringLiteral("*.yml")}, QDir::Files)) {
        const QString path = games.filePath(name);
        const YamlFile file = readYaml(path);
        if (!file.error.isEmpty()) {
            result.reject(-1, path, file.error);
            continue;
        }
        const QString prefix = textAt(file.node, "game", "prefix");
        QString exe = textAt(file.node, "game", "exe");
        if (!exe.isEmpty() && QDir::isRelativePath(exe) && !prefix.isEmpty())
            exe = prefix + QLatin1Char('/') + exe;
        const QString gameFolder = findcommon::folderOfExecutable(exe);
        if (gameFolder.isEmpty())
            continue; // another game
        QString version = textAt(file.node, "wine", "version");
        for (const YAML::Node &node : shared) {
            if (version.isEmpty())
                version = textAt(node, "wine", "version");
        }
        QString wine = QStringLiteral("wine");
        if (!version.isEmpty() && version != QLatin1String("system")) {
            wine = lutrisDataFolder(places) + QStringLiteral("/runners/wine/") + version +
                   QStringLiteral("/bin/wine");
            if (!QFileInfo(wine).isFile()) {
                result.reject(
                    findcommon::gameInFolder(gameFolder), gameFolder,
                    QStringLiteral("Lutris's Wine runner %1 not found: %2").arg(version, wine));
                continue;
            }
        }
        Installation found;
        found.folder = gameFolder;
        found.launcher = Launcher::Lutris;
        found.source = path;
        found.profile = wineProfile(wine, prefix);
        findcommon::addFolder(result, found, -1);
    }
}
