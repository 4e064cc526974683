// Bottles' bottles: <data>/bottles/bottles/<name>/bottle.yml (native, and Flatpak's under
// ~/.var/app/com.usebottles.bottles), and <library>/<name>/bottle.yml where data.yml names a
// library path of its own (custom_bottles_path), each a Wine prefix whose External_Programs are the
// programs added to it. A program that is one of the games is an installation; it starts with
// the bottle's runner: <data>/bottles/runners/<Runner>/bin/wine, a Proton runner's
// files/bin/wine, or the system's Wine for a "sys-" runner.
#include "install/findcommon.h"
#include "install/yamlfile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// The text of a scalar at key of a mapping; empty when it is missing or not text.
QString scalar(const YAML::Node &map, const char *key)
{
    try {
        if (!map.IsMap())
            return QString();
        const YAML::Node value = map[key];
        return value && value.IsScalar() ? QString::fromStdString(value.Scalar()) : QString();
    } catch (const YAML::Exception &) {
        return QString();
    }
}

// How the bottle's runner starts a program, or why it cannot.
std::optional<LaunchProfile> bottleLaunch(const QString &data, const QString &runner,
                                          const QString &bottle, QString *why)
{
    if (runner.isEmpty() || runner.startsWith(QLatin1String("sys-"))) {
        LaunchProfile profile = wineProfile(QStringLiteral("wine"), bottle);
        profile.label = QStringLiteral("Bottles, system Wine");
        return profile;
    }
    const QString folder = data + QStringLiteral("/runners/") + runner;
    const QStringList wines = {folder + QStringLiteral("/bin/wine"),
                               folder + QStringLiteral("/files/bin/wine")};
    for (const QString &wine : wines) {
        if (QFileInfo(wine).isFile()) {
            LaunchProfile profile = wineProfile(wine, bottle);
            profile.label = QStringLiteral("Bottles ") + runner;
            return profile;
        }
    }
    *why = QStringLiteral("Bottles' runner %1 not found: %2").arg(runner, folder);
    return std::nullopt;
}

void readBottle(const QString &data, const QString &file, FindResult &result)
{
    const YamlFile yaml = readYaml(file);
    if (!yaml.error.isEmpty()) {
        result.reject(std::nullopt, file, yaml.error);
        return;
    }
    // A bottle with a custom path names its own folder; the others are where the file is.
    const bool custom = scalar(yaml.node, "Custom_Path") == QLatin1String("true");
    const QString path = scalar(yaml.node, "Path");
    const QString bottle =
        custom && QDir::isAbsolutePath(path) ? path : QFileInfo(file).absolutePath();
    YAML::Node programs;
    try {
        if (yaml.node.IsMap())
            programs = yaml.node["External_Programs"];
    } catch (const YAML::Exception &) {
    }
    if (!programs || !programs.IsMap())
        return;
    for (const auto &entry : programs) {
        const QString folder =
            findcommon::folderOfExecutable(
                findcommon::unixPathInPrefix(scalar(entry.second, "path"), bottle));
        if (folder.isEmpty())
            continue; // another program
        QString why;
        const auto profile = bottleLaunch(data, scalar(yaml.node, "Runner"), bottle, &why);
        findcommon::addStarted(result, folder, Launcher::Bottles, file, profile, why);
    }
}

// The folders an installation of Bottles keeps bottles in: <data>/bottles, and the library
// path chosen in its preferences (custom_bottles_path in <data>/data.yml, as a games drive is
// set for Flatpak's Bottles). A path of the document portal is one Bottles itself passes over.
QStringList bottleFolders(const QString &data, FindResult &result)
{
    QStringList folders{data + QStringLiteral("/bottles")};
    const QString dataFile = data + QStringLiteral("/data.yml");
    if (!QFileInfo::exists(dataFile))
        return folders;
    result.look(dataFile, QStringLiteral("Bottles' settings (its library path)"));
    const YamlFile yaml = readYaml(dataFile);
    if (!yaml.error.isEmpty()) {
        result.reject(std::nullopt, dataFile, yaml.error);
        return folders;
    }
    const QString custom = scalar(yaml.node, "custom_bottles_path");
    const bool portal = custom.startsWith(QLatin1String("/run/user/")) &&
                        custom.contains(QLatin1String("/doc/"));
    if (custom.isEmpty() || portal)
        return folders;
    if (!QFileInfo(custom).isDir()) {
        result.reject(std::nullopt, custom, QStringLiteral("Bottles' library path (custom_bottles_path in "
                                                 "%1) does not exist")
                                      .arg(dataFile));
        return folders;
    }
    folders << findcommon::canonical(custom);
    return folders;
}

} // namespace

void findBottlesGames(const FindPlaces &places, FindResult &result)
{
    const QString xdgData = places.environment.value(QStringLiteral("XDG_DATA_HOME"));
    const QStringList datas = {
        (xdgData.isEmpty() ? places.home + QStringLiteral("/.local/share") : xdgData) +
            QStringLiteral("/bottles"),
        places.home + QStringLiteral("/.var/app/com.usebottles.bottles/data/bottles")};
    QStringList seen; // a bottle linked from both folders is read once
    for (const QString &data : datas) {
        for (const QString &folder : bottleFolders(data, result)) {
            const QDir bottles(folder);
            result.look(bottles.path(), QStringLiteral("Bottles' bottles"));
            for (const QString &name : bottles.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const QString file = bottles.filePath(name) + QStringLiteral("/bottle.yml");
                const QString real = findcommon::canonical(file);
                if (!QFileInfo::exists(file) || seen.contains(real))
                    continue;
                seen << real;
                readBottle(data, file, result);
            }
        }
    }
}
