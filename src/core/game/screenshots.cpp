#include "game/screenshots.h"

#include "game/gameinterface.h"

#include <QDir>

QString screenshotFolder(const QString &documentsFolder, int which)
{
    QString subpath = which == 0 ? gameiface::CrysisScreenshots : gameiface::WarheadScreenshots;
    subpath.replace(QLatin1Char('\\'), QDir::separator());
    return documentsFolder + subpath;
}
