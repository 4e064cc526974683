#pragma once

#include "install/installations.h"
#include "queue/benchmarkjob.h"
#include "run/runoptions.h"

#include <QList>
#include <QString>
#include <QStringList>

// A launch variant's "starts with" name looked up among the ways the finder found for the job's
// installation.
namespace variantnames {

// Every way the installation starts: the launcher's own first, then the others.
QList<LaunchProfile> waysToStart(const Installation &installation);

// The installation of the game in folder; nullptr when the finder found none there.
const Installation *installationAt(const FindResult &found, GameFolder game, const QString &folder);

// The way named (its label, any letter case; the launcher's choice mark may follow); nullptr
// when none is called so, or when the name is shared (*sharedBy then lists the ways' names).
const LaunchProfile *wayNamed(const QList<LaunchProfile> &ways, const QString &name,
                              QStringList *sharedBy = nullptr);

// Gives ways of one installation that the launchers name alike (two Proton builds whose
// compatibilitytool.vdf has the same display_name) names of their own: the label, then the
// folder each starts from in brackets, as Steam's tooltip names the build: its folder's name,
// or its whole path where the names are the same too.
void tellApart(QList<LaunchProfile> &ways);
void tellApart(Installation &installation);

// Sets the profile of every job whose variant names a way to start. folders: the game folders
// the jobs run from. Returns one line for each name that names no way found for
// its installation ("job N: ..."), with the names that would do; empty when all were found.
QStringList lookUp(QList<BenchmarkJob> &jobs, const FindResult &found,
                   const GameFolderPaths &folders);

// One line for each job whose variant cannot run as it says ("job N: ..."; variantProblem()),
// each job's usual way from options; empty when all can.
QStringList problems(const QList<BenchmarkJob> &jobs, const RunOptions &options);

} // namespace variantnames
