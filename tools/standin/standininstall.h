#pragma once

#include <QString>

// Stand-in installations of the two games, for tests and demonstrations.
//
// Below `folder`:
//   Crysis/   Game/ZPatch1.pak, Game/Config/, Bin32/crysis.exe, Game/Levels/island
//             (benchmark_gpu.tmd, benchmark_cpu.tmd), Game/Levels/ice (benchmark_cpu.tmd),
//             Game/Levels/harbor
//   Warhead/  Game/VPatch1.pak, Game/Config/, Bin32/crysis.exe, Bin64/crysis64.exe,
//             Game/Levels/{airfield,ambush,avalanche,cargo,frost}/flythrough.tmd
//   app/      crysis_demo1.tmd, warhead_demo1.tmd, warhead_demo2.tmd (the timedemos the
//             program keeps beside itself)
// The executables are copies of the stand-in game; the timedemos are a few made-up bytes.
struct StandInInstallation
{
    QString crysisDir;  // folder + "/Crysis"
    QString warheadDir; // folder + "/Warhead"
    QString appDir;     // folder + "/app"
};

StandInInstallation standInInstallation(const QString &folder);

// Lays the installation out below folder (created when missing; files already there are
// replaced). standinBinary is the built stand-in game. On failure returns false and says
// why in *error (when error is not null).
bool layOutStandInInstallation(const QString &folder, const QString &standinBinary, QString *error);

// The bytes of the made-up timedemo of that name (for example "benchmark_gpu").
QByteArray standInTimedemoBytes(const QString &demoName);
