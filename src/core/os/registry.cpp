#include "os/registry.h"

namespace {

QString keyName(QString key)
{
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    return key.toLower();
}

} // namespace

void RegistryValues::set(const QString &key, const QString &name, const QString &value)
{
    QString path = key;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    keys[keyName(path)].insert(name.toLower(), value);
    // Every key above it is there too, with this one among its subkeys.
    for (qsizetype cut = path.lastIndexOf(QLatin1Char('\\')); cut > 0;
         cut = path.lastIndexOf(QLatin1Char('\\'))) {
        const QString child = path.mid(cut + 1);
        path.truncate(cut);
        QStringList &names = children[keyName(path)];
        if (names.contains(child, Qt::CaseInsensitive))
            break;
        names << child;
    }
}

QString RegistryValues::value(const QString &key, const QString &name) const
{
    return keys.value(keyName(key)).value(name.toLower());
}

QStringList RegistryValues::subkeys(const QString &key) const
{
    return children.value(keyName(key));
}
