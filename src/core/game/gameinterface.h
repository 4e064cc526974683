#pragma once

#include "game/games.h"

#include <QString>
#include <QStringList>

// Everything the program fixes about the two games: folders, files, executables and the
// command line. Path fragments are written as the games name them (with backslashes);
// gamePath() maps them onto the host.
namespace gameiface {

// Game indexes: 0 Crysis, 1 Crysis Warhead 32-bit, 2 Crysis Warhead 64-bit.
inline const QString CrysisMarker = QStringLiteral("\\Game\\ZPatch1.pak");
inline const QString WarheadMarker = QStringLiteral("\\Game\\VPatch1.pak");
inline const QString ConfigFile = QStringLiteral("\\Game\\Config\\quillmark.cfg");
inline const QString LevelsFolder = QStringLiteral("\\Game\\Levels\\");
inline const QString ResultLogName = QStringLiteral("quillmark.log");
inline const QString TimedemoCopyName = QStringLiteral("quillmark.tmd");
inline const QString TimedemoSuffix = QStringLiteral(".tmd");
inline const QString Bin32 = factsOf(GameCrysis).binDir;
inline const QString Bin64 = factsOf(GameWarhead64).binDir;
inline const QString CrysisExe = factsOf(GameCrysis).executable;
inline const QString Crysis64Exe = factsOf(GameWarhead64).executable;
inline const QString CrysisScreenshots = QStringLiteral("\\My Games\\Crysis\\ScreenShots");
inline const QString WarheadScreenshots = QStringLiteral("\\My Games\\Crysis_WARHEAD\\ScreenShots");

struct LaunchFields
{
    QString binDir;
    QString executable;
};
LaunchFields launchFields(Game game);

QString marker(GameFolder folder);      // CrysisMarker or WarheadMarker
QString displayName(GameFolder folder); // "Crysis" or "Crysis Warhead"

// "-DX9" when dxLevel is exactly "DX 9", else "-DX10"; then "-DEVMODE", "+exec quillmark".
QStringList launchArguments(const QString &dxLevel);

// root + fragment by plain concatenation, each backslash mapped to the host's separator.
// Where a folder or file of the path exists with a name that differs only in letter case,
// that entry is used, as Wine does on a case-sensitive file system.
QString gamePath(const QString &root, const QString &fragment);

QString configPath(const QString &gameDir);
QString levelFolder(const QString &gameDir, const QString &level);
QString resultLogPath(const QString &gameDir, const QString &level);
QString timedemoCopyPath(const QString &gameDir, const QString &level);
// The timedemo a job stages: from the level folder, or beside the program.
QString timedemoSourcePath(const QString &gameDir, const QString &level, const QString &demoName,
                           bool demoInAppDir, const QString &appDir);
// The launch directory: gameDir + "\" + binDir + "\" (with a trailing separator).
QString launchDirectory(const QString &gameDir, const QString &binDir);
QString executablePath(const QString &launchDirectory, const QString &executable);

// What stands in the place of the game's executable when it is there but no regular file ("the
// game's executable <path> is not a regular file (a pipe, a socket or a device)", "... is a
// folder"); empty for a regular file and for none at all. Only looked at, never opened.
QString executableProblem(const QString &executablePath);

} // namespace gameiface
