#pragma once

#include <QVariantMap>

class QSettings;

// The option boxes' values as the settings store keeps them, by settings key: where a queue
// file's first job starts from. Keys the store lacks are left out.
QVariantMap storedJobSettings(const QSettings &store);
