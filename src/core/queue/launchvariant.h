#pragma once

#include "os/launchprofile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How one job's game starts when it is not the game's usual launch profile: one of the ways the
// finder found for its installation (by the name the finder gives it), plus environment lines
// and a command in front. Jobs of the same settings that differ only here are compared side by
// side.
struct LaunchVariant
{
    QString startsWith;      // the finder's name of the way ("GE-Proton9-20"); empty: the usual
    QStringList environment; // NAME=value lines the game gets on top of the profile's
    QString wrapper;         // a command line put in front of the profile's ("gamemoderun")
    // The way startsWith names, once it was looked up; none until then, or when it names none.
    std::optional<LaunchProfile> profile;

    bool isEmpty() const
    {
        return startsWith.isEmpty() && environment.isEmpty() && wrapper.isEmpty();
    }
    // The same variant: the same name, lines and wrapper (the looked-up profile aside).
    bool sameAs(const LaunchVariant &other) const
    {
        return startsWith == other.startsWith && environment == other.environment &&
               wrapper == other.wrapper;
    }
};

// A switch users flip to compare: a name and the lines (or the wrapper) it stands for.
struct LaunchSwitch
{
    QString name;            // "WineD3D"
    QStringList environment; // {"PROTON_USE_WINED3D=1"}
    QString wrapper;         // "gamemoderun"
    QString help;            // what it does, for a tooltip
};

// The switches offered by name: WineD3D instead of DXVK, NVAPI, Mesa's GL threading, RADV's
// test features, GameMode.
const QList<LaunchSwitch> &launchSwitches();

// The variant in a few words, for a job's description and the result tables:
// "GE-Proton9-20, PROTON_USE_WINED3D=1, through gamemoderun"; "usual start" when it is empty.
QString variantName(const LaunchVariant &variant);

// The profile a job starts with: the variant's own (or the usual one when it names none), its
// environment lines after the profile's and its wrapper's words in front of the command. Steam
// starts the game itself, so a wrapper in front of Steam would wrap Steam only: it is left out
// there, and variantProblem() refuses such a job before it runs.
LaunchProfile variantProfile(const LaunchProfile &usual, const LaunchVariant &variant);

// Why a job of this variant cannot run as it says, or empty: a wrapper whose quote is never
// closed, or a wrapper on a game Steam starts (Steam would run the game without it while the
// job's results were labelled and compared as run through it).
QString variantProblem(const LaunchProfile &usual, const LaunchVariant &variant);
