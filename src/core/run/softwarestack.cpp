#include "run/softwarestack.h"

#include "os/launchcommand.h"
#include "os/regularfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The value the game gets: its profile's line, else the environment it inherits.
QString variable(const LaunchProfile &profile, const QProcessEnvironment &environment,
                 const QString &name)
{
    const QString own = environmentValue(profile.environment, name);
    return own.isEmpty() ? environment.value(name) : own;
}

// The folder of the Proton build a profile starts: the folder of a Proton profile's script,
// umu's PROTONPATH when it is a folder.
QString protonFolderOf(const LaunchProfile &profile, const QProcessEnvironment &environment)
{
    if (profile.kind == LaunchKind::Proton)
        return QFileInfo(commandProgram(profile.command)).absolutePath();
    if (profile.kind == LaunchKind::Umu) {
        const QString path = variable(profile, environment, QStringLiteral("PROTONPATH"));
        return QFileInfo(path).isDir() ? QFileInfo(path).absoluteFilePath() : QString();
    }
    return QString();
}

QByteArray dllBytes(const QString &path)
{
    QString why;
    return QFileInfo::exists(path)
               ? regularfile::read(path, regularfile::MostLauncherFileBytes, &why)
               : QByteArray();
}

// The folder of the game's own kind of DLL in a prefix.
QString dllFolder(const QString &prefix, Game game)
{
    const QString windows = prefix + QStringLiteral("/drive_c/windows/");
    if (factsOf(game).bits == 32 && QFileInfo(windows + QStringLiteral("syswow64")).isDir())
        return windows + QStringLiteral("syswow64");
    return windows + QStringLiteral("system32");
}

// The prefix of the profile; empty when it has none (Steam's own launch, umu without one).
QString winePrefixOf(const LaunchProfile &profile, const QProcessEnvironment &environment,
                     const QString &home)
{
    if (profile.kind == LaunchKind::Proton) {
        const QString data =
            variable(profile, environment, QStringLiteral("STEAM_COMPAT_DATA_PATH"));
        return data.isEmpty() ? QString() : data + QStringLiteral("/pfx");
    }
    if (profile.kind == LaunchKind::Steam)
        return QString(); // Steam picks the prefix itself
    const QString prefix = variable(profile, environment, QStringLiteral("WINEPREFIX"));
    if (!prefix.isEmpty())
        return prefix;
    return profile.kind == LaunchKind::Umu ? QString() : home + QStringLiteral("/.wine");
}

} // namespace

SoftwareStack softwareStackOf(const LaunchProfile &profile, Game game,
                              const QProcessEnvironment &environment, const QString &home)
{
    SoftwareStack stack;
    const QString proton = protonFolderOf(profile, environment);
    if (!proton.isEmpty()) {
        stack.protonBuild = QFileInfo(proton).fileName();
        QString why;
        stack.protonVersion = machinetext::protonVersionName(
            QString::fromUtf8(regularfile::read(proton + QStringLiteral("/version"), 4096, &why)));
    }
    const QString prefix = winePrefixOf(profile, environment, home);
    if (prefix.isEmpty() || !QFileInfo(prefix + QStringLiteral("/drive_c")).isDir())
        return stack;
    const QString dlls = dllFolder(prefix, game) + QLatin1Char('/');
    for (const char *name : {"d3d11.dll", "dxgi.dll", "d3d10core.dll", "d3d9.dll"}) {
        stack.dxvkVersion = machinetext::dxvkVersionIn(dllBytes(dlls + QLatin1String(name)));
        if (!stack.dxvkVersion.isEmpty())
            break;
    }
    for (const char *name : {"d3d12.dll", "d3d12core.dll"}) {
        if (machinetext::isVkd3dProton(dllBytes(dlls + QLatin1String(name)))) {
            stack.vkd3dProton = QStringLiteral("vkd3d-proton");
            break;
        }
    }
    return stack;
}
