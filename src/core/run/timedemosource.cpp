#include "run/timedemosource.h"

#include "game/gameinterface.h"
#include "results/resultsfolder.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

QString userTimedemoFolder()
{
    return resultsFolder() + QStringLiteral("/timedemos");
}

TimedemoSource findTimedemoSource(const QString &gameDir, const QString &level,
                                  const QString &demoName, bool demoInAppDir, const QString &appDir)
{
    TimedemoSource source;
    source.places << QDir::toNativeSeparators(
        gameiface::timedemoSourcePath(gameDir, level, demoName, demoInAppDir, appDir));
    if (demoInAppDir) {
        source.places << QDir::toNativeSeparators(userTimedemoFolder() + QLatin1Char('/') +
                                                  demoName + gameiface::TimedemoSuffix);
    }
    for (const QString &place : std::as_const(source.places)) {
        if (QFileInfo::exists(place)) {
            source.path = place;
            break;
        }
    }
    return source;
}
