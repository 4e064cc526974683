#pragma once

#include "game/games.h"

#include <QVariantMap>

#include <memory>

class QSettings;

// The program's settings store: Qt's native store of the organization "varnok" and the
// application "quillmark" (on Linux ~/.config/varnok/quillmark.conf).
std::unique_ptr<QSettings> openSettingsStore();

// The option boxes' values as the settings store keeps them, by settings key: where a queue
// file's first job starts from. Keys the store lacks are left out.
QVariantMap storedJobSettings(const QSettings &store);

// The folders a queue file gives, each over the stored one where the file gives none.
GameFolderPaths foldersOver(const GameFolderPaths &fromFile, const QSettings &store);
