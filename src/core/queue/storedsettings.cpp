#include "queue/storedsettings.h"

#include "queue/queuefile.h"

#include <QSettings>

QVariantMap storedJobSettings(const QSettings &store)
{
    QVariantMap values;
    for (const QString &key : queueFileKeys()) {
        if (store.contains(key))
            values.insert(key, store.value(key));
    }
    return values;
}
