#pragma once

#include "game/games.h"

#include <QStringList>

// The fixed item lists of the option boxes.
namespace presets {

QStringList qualityLevels();      // "Low", "Medium", "High", "VeryHigh"
QString customQuality();          // "Custom", index 4 of the overall box
QStringList antialiasModes();     // "No AA" ... "16xQ"
QStringList directXLevels();      // "DX 9", "DX 10"
QStringList games();              // "Crysis", "Crysis:Warhead 32bit", "Crysis:Warhead 64bit"
QStringList timedemos(Game game); // the timedemo list of a game

// Object names of the eleven single quality boxes, in the order the overall box sets them.
QStringList singleQualityBoxes();

} // namespace presets
