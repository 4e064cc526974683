#pragma once

#include "install/installations.h"

#include <QJsonObject>
#include <QString>

// The finder's result for a terminal and for other programs.
namespace findreport {

// "Found" with one row per installation (game, launcher, folder, how it starts), "Rejected"
// with one row per candidate (game, candidate, reason); when nothing was found, every place
// looked at follows.
QString table(const FindResult &result);

// {"found": [{game, launcher, folder, source, appId, profile: {kind, command, environment,
// seenWithinSeconds}, otherProfiles: [...]}], "rejected": [{game, candidate, reason}],
// "looked": [...]}
QJsonObject json(const FindResult &result);

} // namespace findreport
