#pragma once

#include "install/installations.h"
#include "install/keyvalues.h"

#include <QList>
#include <QString>
#include <QStringList>

// The Proton builds of one Steam root: Valve's in the libraries' steamapps/common/Proton*,
// the others in compatibilitytools.d, each with the names Steam's config.vdf uses for it.
struct ProtonBuild
{
    QStringList names; // the internal names that choose it ("proton_9", "GE-Proton9-20")
    QString folder;
    QString script;      // <folder>/proton
    QString displayName; // as Steam shows it: "Proton 9.0", "GE-Proton9-20"
    // Valve's numbered builds: major * 100 + minor (9.0 is 900, 5.13 is 513); -1 for others.
    int stableVersion = -1;
    bool experimental = false; // Valve's "Proton - Experimental"
};

QList<ProtonBuild> protonBuilds(const QString &root, const QStringList &libraries,
                                const QStringList &systemToolFolders, FindResult &result);

// The internal names a Valve build's version file ("1718032341 proton-9.0-2") stands for:
// "proton_9" and "proton_90" for 9.0, "proton_513" for 5.13, "proton_experimental" for an
// experimental build, "proton_hotfix" for a hotfix.
QStringList valveToolNames(const QString &versionFile);

// The compatibility tool chosen for appId in config.vdf: the app's own entry in
// CompatToolMapping, else the entry "0" (the default for every game); empty when neither.
QString chosenTool(const KvNode &config, const QString &appId);

// The build a name chooses, or nullptr.
const ProtonBuild *buildNamed(const QList<ProtonBuild> &builds, const QString &name);

// What Steam runs a game with when no tool is chosen for it or as the default (a fresh
// Steam): its stable Proton, here the newest of Valve's numbered builds installed, else
// Proton Experimental; nullptr when neither is installed.
const ProtonBuild *steamDefaultBuild(const QList<ProtonBuild> &builds);
