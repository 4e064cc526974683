#pragma once

#include "game/games.h"
#include "os/launchprofile.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// What the finder found: installations of the two games, each with its folder, the launcher it
// belongs to and how it starts, and the candidates it turned down with the reason.
enum class Launcher
{
    Steam,
    Lutris,
    Heroic,
    Bottles,
    Wine,
    Gog,    // GOG Galaxy or GOG's own installer
    Ea,     // the EA app or Origin
    Retail, // a DVD's or a boxed copy's installer
};

struct Installation
{
    GameFolder game = GameFolder::Crysis;
    QString folder; // passes the game's directory check
    Launcher launcher = Launcher::Steam;
    QString source;                     // the file or folder it was found through
    QString appId;                      // Steam's app id, for a Steam installation
    LaunchProfile profile;              // how it starts unless the user picks another
    QList<LaunchProfile> otherProfiles; // other ways that work, such as through Steam
};

struct RejectedCandidate
{
    std::optional<GameFolder> game; // none when the candidate is not known to be one of them
    QString candidate;              // a folder or file
    QString reason;
    bool library = false; // a Steam library rather than a game's folder or file
};

struct FindResult
{
    QList<Installation> found;
    QList<RejectedCandidate> rejected;
    QStringList looked;      // every place read or checked, in order
    QStringList lookedKinds; // what each of them is: "Steam root", "Wine's menu entries"
    QStringList notes;       // what was found other than written: a path in another case

    void look(const QString &place, const QString &kind)
    {
        looked << place;
        lookedKinds << kind;
    }

    void reject(std::optional<GameFolder> game, const QString &candidate, const QString &reason)
    {
        rejected << RejectedCandidate{game, candidate, reason};
    }
    void rejectLibrary(const QString &candidate, const QString &reason)
    {
        rejected << RejectedCandidate{std::nullopt, candidate, reason, true};
    }
};

class Registry;

// Where the finder looks: a home folder, the environment (WINEPREFIX, XDG_CONFIG_HOME,
// XDG_DATA_HOME; on Windows ProgramFiles, ProgramFiles(x86), ProgramW6432, ProgramData and
// SystemDrive), the system's folders of Steam compatibility tools and, on Windows, the
// registry (machineRegistry() unless another is given).
struct FindPlaces
{
    QString home;
    QProcessEnvironment environment;
    QStringList systemToolFolders = {QStringLiteral("/usr/share/steam/compatibilitytools.d"),
                                     QStringLiteral("/usr/local/share/steam/compatibilitytools.d")};
    // Where umu-launcher is installed besides the PATH, as Lutris looks for it.
    QStringList umuFolders = {QStringLiteral("/app/share/umu"),
                              QStringLiteral("/usr/local/share/umu"),
                              QStringLiteral("/usr/share/umu"), QStringLiteral("/opt/umu")};
    const Registry *registry = nullptr;
};

// The launcher's name as the table shows it: "Steam", "Lutris", "Heroic", "Wine", "GOG",
// "EA app", "Retail".
QString launcherName(Launcher launcher);

// Every installation of the games in the places the launchers keep them. Reads only the known
// files and folders and the library folders they name; a broken file is a rejected candidate
// with its path and line, never the end of the search.
FindResult findGames(const FindPlaces &places);
