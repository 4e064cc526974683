#pragma once

#include <QString>

// A game root is valid when root + the game's marker file exists.
bool isValidGameDir(const QString &root, int game);

// "Please select your <name> root directory"
QString chooseDirectoryCaption(int game);
// "Please specify the correct <name> root directory."
QString wrongDirectoryMessage(int game);
