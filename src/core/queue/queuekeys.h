#pragma once

// The keys a queue file's job may give, by the form's rows of the option table: the box items
// behind a box key, the starting form and the check that turns one JSON value into its stored
// form. Shared by the reader and the writer of queue files.
#include "game/games.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace queuekeys {

inline const QString GlobalKey = QStringLiteral("sys_spec_global");
inline const QString GameKey = QStringLiteral("game");
inline const QString TimedemoKey = QStringLiteral("timedemo");
inline const QString ResolutionKey = QStringLiteral("resolution");
// A job's launch variant: the finder's name of a way to start, a list of sets of environment
// lines, a command in front. They multiply innermost, so a setting's variants run together.
inline const QString StartsWithKey = QStringLiteral("startsWith");
inline const QString VariantEnvironmentKey = QStringLiteral("variantEnvironment");
inline const QString VariantWrapperKey = QStringLiteral("variantWrapper");

// The variant keys, in the order they multiply (the last fastest).
QStringList variantKeys();

// The three screenshot keys, one group of radio buttons on the form.
QStringList screenshotChoices();

bool isSingleQuality(const QString &key);

// The item texts of a box; the timedemo box's depend on the game.
QStringList boxItems(const QString &key, Game game);

// A value as an error message shows it: a text in quotes, anything else as JSON.
QString shown(const QJsonValue &value);
// Texts in quotes, ", "-separated.
QString quoted(const QStringList &texts);

// The form's values in their stored form, by settings key.
using Form = QVariantMap;

// The game of a form, whose game box always holds one of the games.
Game gameOf(const Form &form);

// The stored settings over the defaults; a stored value that a box or range cannot take
// leaves the default.
Form startingForm(const QVariantMap &stored);

// One job's value for one key in its stored form; error is set when it does not fit.
QVariant storedValue(const QString &key, const QJsonValue &value, Game game, QString *error);

} // namespace queuekeys
