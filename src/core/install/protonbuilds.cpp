#include "install/protonbuilds.h"

#include "install/findcommon.h"
#include "os/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString readVersion(const QString &folder)
{
    // A pipe, a device or a kernel file in its place is not read: it could block or never end.
    QString why;
    const QByteArray text = regularfile::read(folder + QStringLiteral("/version"),
                                              regularfile::MostLauncherFileBytes, &why);
    return QString::fromUtf8(text.left(4096)).trimmed();
}

// 900 for "proton-9.0-2", 513 for "proton-5.13-6"; -1 for anything else.
int stableVersionOf(const QString &versionFile)
{
    static const QRegularExpression number(QStringLiteral("proton-(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch match = number.match(versionFile.toLower());
    if (!match.hasMatch() || versionFile.contains(QLatin1String("experimental")) ||
        versionFile.contains(QLatin1String("hotfix")))
        return -1;
    return match.captured(1).toInt() * 100 + match.captured(2).toInt();
}

void addValveBuilds(const QString &library, QList<ProtonBuild> &builds, FindResult &result)
{
    const QDir common(findcommon::steamappsFolder(library) + QStringLiteral("/common"));
    const QStringList folders =
        common.entryList({QStringLiteral("Proton*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : folders) {
        const QString folder = common.filePath(name);
        const QString script = folder + QStringLiteral("/proton");
        if (!QFileInfo(script).isFile()) {
            result.reject(std::nullopt, folder,
                          QStringLiteral("Proton folder without a proton script"));
            continue;
        }
        const QString version = readVersion(folder);
        if (version.isEmpty()) {
            result.reject(std::nullopt, folder,
                          QStringLiteral("Proton folder without a version file"));
            continue;
        }
        const QStringList names = valveToolNames(version);
        builds << ProtonBuild{names,
                              folder,
                              script,
                              name,
                              stableVersionOf(version),
                              names.contains(QStringLiteral("proton_experimental"))};
    }
}

// The compatibility tools a compatibilitytool.vdf declares. "install_path" is "." for the
// folder of the file, else a path absolute or relative to that folder (Steam's template), or
// to compatibilitytools.d itself for a file placed there directly.
void addToolsOfFile(const QString &vdf, const QString &toolsFolder, QList<ProtonBuild> &builds,
                    FindResult &result)
{
    const KvDocument document = readKeyValuesFile(vdf);
    if (!document.error.isEmpty()) {
        result.reject(std::nullopt, vdf, document.error);
        return;
    }
    const KvNode *compatTools =
        document.root.find({QStringLiteral("compatibilitytools"), QStringLiteral("compat_tools")});
    if (compatTools == nullptr || compatTools->children.isEmpty()) {
        result.reject(std::nullopt, vdf, QStringLiteral("no compat_tools entry"));
        return;
    }
    const QDir vdfFolder = QFileInfo(vdf).dir();
    for (const KvNode &tool : compatTools->children) {
        const QString installPath = tool.text(QStringLiteral("install_path"));
        const QString path = installPath.isEmpty() ? QStringLiteral(".") : installPath;
        QString folder = QDir::cleanPath(vdfFolder.filePath(path));
        if (!QFileInfo(folder + QStringLiteral("/proton")).isFile())
            folder = QDir::cleanPath(QDir(toolsFolder).filePath(path));
        const QString script = folder + QStringLiteral("/proton");
        if (!QFileInfo(script).isFile()) {
            result.reject(std::nullopt, folder,
                          QStringLiteral("Proton folder without a proton script"));
            continue;
        }
        const QString display = tool.text(QStringLiteral("display_name"));
        builds << ProtonBuild{{tool.key}, folder, script, display.isEmpty() ? tool.key : display};
    }
}

void addToolBuilds(const QString &toolsFolder, QList<ProtonBuild> &builds, FindResult &result)
{
    const QDir tools(toolsFolder);
    if (!tools.exists())
        return;
    result.look(toolsFolder, QStringLiteral("Proton builds"));
    QStringList files;
    if (QFileInfo::exists(tools.filePath(QStringLiteral("compatibilitytool.vdf"))))
        files << tools.filePath(QStringLiteral("compatibilitytool.vdf"));
    for (const QString &name : tools.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString vdf = tools.filePath(name) + QStringLiteral("/compatibilitytool.vdf");
        if (QFileInfo::exists(vdf))
            files << vdf;
    }
    for (const QString &vdf : files)
        addToolsOfFile(vdf, toolsFolder, builds, result);
}

} // namespace

QStringList valveToolNames(const QString &versionFile)
{
    const QString version = versionFile.section(QLatin1Char(' '), -1).toLower();
    if (version.contains(QLatin1String("experimental")))
        return {QStringLiteral("proton_experimental")};
    if (version.contains(QLatin1String("hotfix")))
        return {QStringLiteral("proton_hotfix")};
    static const QRegularExpression number(QStringLiteral("proton-(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch match = number.match(version);
    if (!match.hasMatch())
        return {};
    const QString major = match.captured(1);
    const QString minor = match.captured(2);
    QStringList names{QStringLiteral("proton_") + major + minor};
    if (minor == QLatin1String("0"))
        names.prepend(QStringLiteral("proton_") + major);
    return names;
}

QList<ProtonBuild> protonBuilds(const QString &root, const QStringList &libraries,
                                const QStringList &systemToolFolders, FindResult &result)
{
    QList<ProtonBuild> builds;
    for (const QString &library : libraries)
        addValveBuilds(library, builds, result);
    addToolBuilds(root + QStringLiteral("/compatibilitytools.d"), builds, result);
    for (const QString &folder : systemToolFolders)
        addToolBuilds(folder, builds, result);
    return builds;
}

QString chosenTool(const KvNode &config, const QString &appId)
{
    const KvNode *mapping = config.find(
        {QStringLiteral("InstallConfigStore"), QStringLiteral("Software"), QStringLiteral("Valve"),
         QStringLiteral("Steam"), QStringLiteral("CompatToolMapping")});
    if (mapping == nullptr)
        return QString();
    for (const QString &entry : {appId, QStringLiteral("0")}) {
        const KvNode *app = mapping->child(entry);
        if (app != nullptr && !app->text(QStringLiteral("name")).isEmpty())
            return app->text(QStringLiteral("name"));
    }
    return QString();
}

const ProtonBuild *steamDefaultBuild(const QList<ProtonBuild> &builds)
{
    const ProtonBuild *chosen = nullptr;
    for (const ProtonBuild &build : builds) {
        if (build.stableVersion >= 0 && (!chosen || build.stableVersion > chosen->stableVersion))
            chosen = &build;
    }
    if (chosen)
        return chosen;
    for (const ProtonBuild &build : builds) {
        if (build.experimental)
            return &build;
    }
    return nullptr;
}

const ProtonBuild *buildNamed(const QList<ProtonBuild> &builds, const QString &name)
{
    for (const ProtonBuild &build : builds) {
        for (const QString &buildName : build.names) {
            if (buildName.compare(name, Qt::CaseInsensitive) == 0)
                return &build;
        }
    }
    return nullptr;
}
