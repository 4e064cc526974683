#pragma once

// What the tests that run the Windows test game under Wine share: the game put in the place of
// the stand-in, and run options stored for the window to read.
#include "run/runoptions.h"

#include <QFile>
#include <QSettings>
#include <QString>

// Puts the Windows game in the place of every stand-in of the folder; false when none.
inline bool replaceGame(const QString &from, const QString &gameDir)
{
    int replaced = 0;
    for (const QString &exe :
         {QStringLiteral("/Bin32/crysis.exe"), QStringLiteral("/Bin64/crysis64.exe")}) {
        if (QFile::exists(gameDir + exe) &&
            (!QFile::remove(gameDir + exe) || !QFile::copy(from, gameDir + exe))) {
            return false;
        }
        replaced += QFile::exists(gameDir + exe) ? 1 : 0;
    }
    return replaced > 0;
}

inline void storeOptions(const RunOptions &options)
{
    QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    writeRunOptions(store, options);
    store.sync();
}
