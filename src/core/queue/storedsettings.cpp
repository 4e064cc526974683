#include "queue/storedsettings.h"

#include "queue/queuefile.h"

#include <QSettings>

std::unique_ptr<QSettings> openSettingsStore()
{
    return std::make_unique<QSettings>(QStringLiteral("varnok"), QStringLiteral("quillmark"));
}

QVariantMap storedJobSettings(const QSettings &store)
{
    QVariantMap values;
    for (const QString &key : queueFileKeys()) {
        if (store.contains(key))
            values.insert(key, store.value(key));
    }
    return values;
}
