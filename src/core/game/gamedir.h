#pragma once

#include "game/games.h"

#include <QString>

// A game root is valid when root + the game's marker file exists.
bool isValidGameDir(const QString &root, GameFolder folder);

// "Please select your <name> root directory"
QString chooseDirectoryCaption(GameFolder folder);
// "Please specify the correct <name> root directory."
QString wrongDirectoryMessage(GameFolder folder);
