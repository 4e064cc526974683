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
    QString script; // <folder>/proton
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
