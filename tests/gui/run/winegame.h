#pragma once

// What the tests that run the Windows test game under Wine share: their Wine prefix, the game
// put in the place of the stand-in, and run options stored for the window to read.
#include "run/runoptions.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>

// Whether the program ran to its end within the time and succeeded.
inline bool ranToEnd(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A Wine prefix of the test's own (WINEPREFIX and Wine's settings already in the environment):
// a copy of the one the test scripts make beside the build when there is one
// (QUILLMARK_WINE_PREFIX_TEMPLATE; seconds instead of a boot of Wine), else a new one.
inline bool makeWinePrefix(const QString &prefix)
{
    const QString made = qEnvironmentVariable("QUILLMARK_WINE_PREFIX_TEMPLATE");
    if (!made.isEmpty() && QFile::exists(made + QStringLiteral("/system.reg"))) {
        qInfo("Copying the Wine prefix %s", qPrintable(made));
        return ranToEnd(QStringLiteral("cp"),
                        {QStringLiteral("-a"), QStringLiteral("--reflink=auto"), made, prefix},
                        120000) &&
               QFile::exists(prefix + QStringLiteral("/system.reg"));
    }
    return ranToEnd(QStringLiteral("wineboot"), {QStringLiteral("-i")}, 240000) &&
           ranToEnd(QStringLiteral("wineserver"), {QStringLiteral("-w")}, 120000);
}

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
