#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The Windows registry as the game finders read it: string values and the names of subkeys,
// values in and values out. A key is named by its whole path, hive first
// ("HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\GOG.com\Games"), and, as Windows has it,
// letter case aside. Keys under WOW6432Node are read as written, never redirected, so a
// 32-bit build and a 64-bit one see the same keys.
class Registry
{
public:
    virtual ~Registry() = default;
    // The string value name of key (REG_SZ, or REG_EXPAND_SZ expanded); empty when the key or
    // the value is not there or is no string.
    virtual QString value(const QString &key, const QString &name) const = 0;
    // The names of key's subkeys; none when the key is not there.
    virtual QStringList subkeys(const QString &key) const = 0;
};

// Values held in memory: the registry of a test, filled as the launchers fill the real one.
class RegistryValues : public Registry
{
public:
    void set(const QString &key, const QString &name, const QString &value);
    QString value(const QString &key, const QString &name) const override;
    QStringList subkeys(const QString &key) const override;

private:
    // By the key's path in lower case: its values by their names in lower case.
    QHash<QString, QHash<QString, QString>> keys;
    QHash<QString, QStringList> children; // subkey names as written, by the parent's path
};

// This machine's registry: Windows' own; on Linux, which has none, an empty one.
const Registry &machineRegistry();
