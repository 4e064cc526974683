#pragma once

#include "game/games.h"
#include "os/launchprofile.h"
#include "os/machinefacts.h"

#include <QProcessEnvironment>
#include <QString>

// The software a game starts on, as its launch profile leads to it: the Proton build of a
// Proton or umu profile and its version file, and the DXVK and VKD3D-Proton of the Wine
// prefix the game runs in (Proton's STEAM_COMPAT_DATA_PATH/pfx, else WINEPREFIX, else
// ~/.wine for a game started through Wine). The DLLs are the game's own kind: a 32-bit
// game's are in a 64-bit prefix's syswow64. Reads a few files; nothing is started.
SoftwareStack softwareStackOf(const LaunchProfile &profile, Game game,
                              const QProcessEnvironment &environment, const QString &home);
