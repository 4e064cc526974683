#pragma once

#include "install/installations.h"

#include <QJsonObject>
#include <QString>

// The finder's result for a terminal and for other programs.
namespace findreport {

// What the table puts after the name of the way the launcher itself starts the game.
extern const QString LaunchersChoiceMark;

// "Found" with one row per installation (game, launcher, folder, how it starts), "Rejected"
// with one row per candidate (game, candidate, reason); when nothing was found, every place
// looked at follows.
QString table(const FindResult &result);

// {"found": [{game, launcher, folder, source, appId, profile: {kind, label, command,
// environment, seenWithinSeconds, launchersChoice}, otherProfiles: [...]}], "rejected": [{game,
// candidate, reason}], "looked": [...]}
QJsonObject json(const FindResult &result);

} // namespace findreport
