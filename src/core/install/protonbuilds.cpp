#include "install/protonbuilds.h"

#include "os/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString readVersion(const QString &folder)
{
    // A pipe or a device in its place is not read: it could block or never end.
    QFile file(folder + QStringLiteral("/version"));
    if (!regularfile::refusal(file.fileName(), regularfile::MostLauncherFileBytes).isEmpty() ||
        !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(4096)).trimmed();
}

void addValveBuilds(const QString &library, QList<ProtonBuild> &builds, FindResult &result)
{
    const QDir common(library + QStringLiteral("/steamapps/common"));
    const QStringList folders =
        common.entryList({QStringLiteral("Proton*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : folders) {
        const QString folder = common.filePath(name);
        const QString script = folder + QStringLiteral("/proton");
        if (!QFileInfo(script).isFile()) {
            result.reject(-1, folder, QStringLiteral("Proton folder without a proton script"));
            continue;
        }
        const QString version = readVersion(folder);
        if (version.isEmpty()) {
            result.reject(-1, folder, QStringLiteral("Proton folder without a version file"));
            continue;
        }
        builds << ProtonBuild{valveToolNames(version), folder, script};
    }
}

void addToolBuilds(const QString &toolsFolder, QList<ProtonBuild> &builds, FindResult &result)
{
    const QDir tools(toolsFolder);
    if (!tools.exists())
        return;
    result.looked << toolsFolder;
    for (const QString &name : tools.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString vdf = tools.filePath(name) + QStringLiteral("/compatibilitytool.vdf");
        if (!QFileInfo::exists(vdf))
            continue;
        const KvDocument document = readKeyValuesFile(vdf);
        if (!document.error.isEmpty()) {
            result.reject(-1, vdf, document.error);
            continue;
        }
        const KvNode *compatTools = document.root.find(
            {QStringLiteral("compatibilitytools"), QStringLiteral("compat_tools")});
        if (compatTools == nullptr || compatTools->children.isEmpty()) {
            result.reject(-1, vdf, QStringLiteral("no compat_tools entry"));
            continue;
        }
        for (const KvNode &tool : compatTools->children) {
            const QString installPath = tool.text(QStringLiteral("install_path"));
            const QString folder = QDir::cleanPath(
                QDir(tools.filePath(name))
                    .filePath(installPath.isEmpty() ? QStringLiteral(".") : installPath));
            const QString script = folder + QStringLiteral("/proton");
            if (!QFileInfo(script).isFile()) {
                result.reject(-1, folder, QStringLiteral("Proton folder without a proton script"));
                continue;
            }
            builds << ProtonBuild{{tool.key}, folder, script};
        }
    }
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
