#pragma once

#include <QString>

// The documents folder followed directly by the game's screenshot subpath, with the
// host's separators. which: 0 Crysis, 1 Crysis Warhead.
QString screenshotFolder(const QString &documentsFolder, int which);
