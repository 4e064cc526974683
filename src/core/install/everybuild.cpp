// Every other way an installation can start, for comparing them: each Proton build installed
// (straight through its script for a Steam game, through umu for a prefix of its own), the Wine
// runners of Lutris, Bottles and Heroic and the system's Wine for a prefix of its own. The
// launcher's own choice stays first.
#include "install/findcommon.h"
#include "install/protonbuilds.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct WineBuild
{
    QString label;  // "Lutris wine-ge-8-26", "System Wine"
    QString binary; // .../bin/wine, or "wine" on the PATH
};

QString homeFolder(const FindPlaces &places, const char *variable, const char *fallback)
{
    const QString set = places.environment.value(QLatin1String(variable));
    return set.isEmpty() ? places.home + QLatin1String(fallback) : set;
}

// <parent>/<name>/bin/wine of each runner folder, labelled "<launcher> <name>".
void addRunners(const QString &parent, const QString &launcher, QList<WineBuild> &builds)
{
    const QDir folder(parent);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QFileInfo wine(folder.filePath(name) + QStringLiteral("/bin/wine"));
        if (wine.isFile() && wine.isExecutable())
            builds << WineBuild{launcher + QLatin1Char(' ') + name, wine.filePath()};
    }
}

QList<WineBuild> wineBuilds(const FindPlaces &places)
{
    const QString data = homeFolder(places, "XDG_DATA_HOME", "/.local/share");
    const QString config = homeFolder(places, "XDG_CONFIG_HOME", "/.config");
    QList<WineBuild> builds;
    addRunners(data + QStringLiteral("/lutris/runners/wine"), QStringLiteral("Lutris"), builds);
    addRunners(places.home + QStringLiteral("/.var/app/net.lutris.Lutris/data/lutris/runners/wine"),
               QStringLiteral("Lutris"), builds);
    addRunners(data + QStringLiteral("/bottles/runners"), QStringLiteral("Bottles"), builds);
    addRunners(places.home +
                   QStringLiteral("/.var/app/com.usebottles.bottles/data/bottles/runners"),
               QStringLiteral("Bottles"), builds);
    addRunners(config + QStringLiteral("/heroic/tools/wine"), QStringLiteral("Heroic"), builds);
    const QString path = places.environment.value(QStringLiteral("PATH"));
    for (const QString &folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo wine(folder + QStringLiteral("/wine"));
        if (wine.isFile() && wine.isExecutable()) {
            builds << WineBuild{QStringLiteral("System Wine"), QStringLiteral("wine")};
            break;
        }
    }
    return builds;
}

// Heroic's own Proton builds (<heroic>/tools/proton/<name>/proton), for umu.
QList<ProtonBuild> heroicProtonBuilds(const FindPlaces &places)
{
    const QDir folder(homeFolder(places, "XDG_CONFIG_HOME", "/.config") +
                      QStringLiteral("/heroic/tools/proton"));
    QList<ProtonBuild> builds;
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        ProtonBuild build;
        build.folder = folder.filePath(name);
        build.script = build.folder + QStringLiteral("/proton");
        build.displayName = name;
        if (QFileInfo(build.script).isFile())
            builds << build;
    }
    return builds;
}

// The same way of starting: the same command and environment, whatever it is called.
bool offered(const Installation &installation, const LaunchProfile &profile)
{
    const auto same = [&](const LaunchProfile &other) {
        return other.kind == profile.kind && other.command == profile.command &&
               other.environment == profile.environment;
    };
    return same(installation.profile) ||
           std::any_of(installation.otherProfiles.begin(), installation.otherProfiles.end(), same);
}

void offer(Installation &installation, const LaunchProfile &profile)
{
    if (!offered(installation, profile))
        installation.otherProfiles << profile;
}

// The first Proton profile among the installation's ways, which tells its Steam prefix and
// Steam's root; nullptr when it has none.
const LaunchProfile *steamProton(const Installation &installation)
{
    if (installation.profile.kind == LaunchKind::Proton)
        return &installation.profile;
    for (const LaunchProfile &other : installation.otherProfiles) {
        if (other.kind == LaunchKind::Proton)
            return &other;
    }
    return nullptr;
}

// The Wine prefix the installation's own way runs in: WINEPREFIX, or a Steam game's
// compatdata/<id>/pfx; empty when it has none (a Windows command line, Steam alone).
QString prefixOf(const Installation &installation)
{
    const QString own =
        environmentValue(installation.profile.environment, QStringLiteral("WINEPREFIX"));
    if (!own.isEmpty())
        return own;
    if (const LaunchProfile *proton = steamProton(installation)) {
        const QString data =
            environmentValue(proton->environment, QStringLiteral("STEAM_COMPAT_DATA_PATH"));
        if (!data.isEmpty())
            return data + QStringLiteral("/pfx");
    }
    return QString();
}

struct Builds
{
    QList<ProtonBuild> protons;
    QList<WineBuild> wines;
    QString umu;
};

void offerBuilds(Installation &installation, const Builds &builds)
{
    const QString prefix = prefixOf(installation);
    if (prefix.isEmpty())
        return;
    const LaunchProfile *steam = steamProton(installation);
    const bool steamGame = installation.launcher == Launcher::Steam && steam != nullptr;
    if (steamGame) {
        // Steam's own prefix and root, each build's script, as Steam would start it.
        const QString data =
            environmentValue(steam->environment, QStringLiteral("STEAM_COMPAT_DATA_PATH"));
        const QString root = environmentValue(steam->environment,
                                              QStringLiteral("STEAM_COMPAT_CLIENT_INSTALL_PATH"));
        for (const ProtonBuild &build : builds.protons) {
            LaunchProfile proton = protonProfile(build.script, data, root, installation.appId);
            proton.label = build.displayName;
            offer(installation, proton);
        }
    }
    if (!builds.umu.isEmpty()) {
        for (const ProtonBuild &build : builds.protons) {
            LaunchProfile umu = umuProfile(builds.umu, build.folder,
                                           findcommon::umuGameId(installation.game), prefix);
            umu.label = build.displayName + QStringLiteral(" through umu");
            offer(installation, umu);
        }
    }
    // Wine in a Proton prefix would upgrade it under Steam's feet: only prefixes of their own.
    if (steamGame)
        return;
    for (const WineBuild &wine : builds.wines) {
        LaunchProfile profile = wineProfile(wine.binary, prefix);
        profile.label = wine.label;
        offer(installation, profile);
    }
}

} // namespace

void offerEveryBuild(const FindPlaces &places, FindResult &result)
{
    if (result.found.isEmpty())
        return;
    Builds builds{everyProtonBuild(places) + heroicProtonBuilds(places), wineBuilds(places),
                  findcommon::umuRun(places, {})};
    for (Installation &installation : result.found)
        offerBuilds(installation, builds);
}
