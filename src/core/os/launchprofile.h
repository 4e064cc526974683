#pragma once

#include "os/launchcommand.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// How one game's Windows executable is started on Linux. The game's own arguments and working
// directory are the same for every kind; the profile only decides what goes in front of them
// and which environment they get.
enum class LaunchKind
{
    Windows, // the Windows command line (such as "wine"), then the executable and arguments
    Proton,  // Proton's script with the verb "run", then the executable and arguments
    Steam,   // Steam's "-applaunch <app id>", then the arguments; Steam starts the executable
    Wine,    // a Wine binary with WINEPREFIX, then the executable and arguments
    Umu,     // umu-run with PROTONPATH, GAMEID and WINEPREFIX, then the executable and arguments
};

struct LaunchProfile
{
    LaunchKind kind = LaunchKind::Windows;
    // The command line in front of the executable: "wine", "\"/path/Proton 9.0/proton\" run",
    // "steam -applaunch 17300", "/path/runners/wine/<version>/bin/wine".
    QString command = QStringLiteral("wine");
    QStringList environment; // NAME=value lines
    // Seconds allowed until the game is seen after the launch; 0 keeps the run's usual wait.
    int seenWithinSeconds = 0;
    // The words of a command put in front of the whole start (a launch variant's wrapper, such
    // as {"gamemoderun"}), each one argument; the command above stays the profile's own, so
    // what it starts (the Proton build, its folder) is read from it alone.
    QStringList wrapper;
    // How the launcher names this way of starting ("Proton 9.0", "GE-Proton9-20 through umu",
    // "Lutris wine-ge-8-26", "Steam"), for showing only; empty: launchSummary() says it.
    QString label;

    bool operator==(const LaunchProfile &other) const
    {
        return kind == other.kind && command == other.command && environment == other.environment &&
               seenWithinSeconds == other.seenWithinSeconds && wrapper == other.wrapper;
    }
};

// The time allowed until a game started through Steam is seen: a cold Steam start is slow.
constexpr int SteamSeenWithinSeconds = 120;

// "windows", "proton", "steam", "wine" and back; an unknown name gives Windows.
QString launchKindName(LaunchKind kind);

// The value of NAME=value lines for the name: the last such line's, as the environment the
// game gets holds it; empty when there is none.
QString environmentValue(const QStringList &lines, const QString &name);
LaunchKind launchKindFromName(const QString &name);

// path as one word of a command line split by QProcess::splitCommand: quoted when it holds a
// blank or a quote.
QString commandWord(const QString &path);

// The profiles the finder builds.
LaunchProfile protonProfile(const QString &protonScript, const QString &compatDataPath,
                            const QString &steamRoot, const QString &appId);
LaunchProfile steamProfile(const QString &steamCommand, const QString &appId);
LaunchProfile wineProfile(const QString &wineBinary, const QString &prefix);
// umu-launcher (umu-run) starting Proton outside Steam: protonPath is a Proton build's folder
// or a name umu resolves ("GE-Proton", the newest it has); gameId such as "umu-17300".
LaunchProfile umuProfile(const QString &umuRun, const QString &protonPath, const QString &gameId,
                         const QString &prefix);

// The name of the profile for a table or a choice: its label, else its summary.
QString launchLabel(const LaunchProfile &profile);

// How the profile starts the executable with the game's arguments. Windows: the executable's
// own rule (a Windows program through the command, anything else directly). Proton and Wine:
// always through the command, then the executable and arguments. Steam: the command and the
// arguments; Steam knows the executable. The wrapper's words go in front of it all. The
// programs are looked up on the PATH; when one is not there, *missing names it.
LaunchCommand profileCommand(const LaunchProfile &profile, const QString &executablePath,
                             const QStringList &arguments, QString *missing);

// One line saying how the profile starts a game, for the finder's table and dialog.
QString launchSummary(const LaunchProfile &profile);

// The profile as JSON ({"kind", "label", "command", "environment", "seenWithinSeconds"}), for
// the finder's output and the run journal, and back; an object without a command gives none.
QJsonObject profileObject(const LaunchProfile &profile);
std::optional<LaunchProfile> profileOfObject(const QJsonObject &object);
