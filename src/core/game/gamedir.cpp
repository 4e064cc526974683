#include "game/gamedir.h"

#include "game/gameinterface.h"

#include <QFileInfo>

bool isValidGameDir(const QString &root, GameFolder folder)
{
    if (root.isEmpty())
        return false;
    return QFileInfo::exists(gameiface::gamePath(root, gameiface::marker(folder)));
}

QString chooseDirectoryCaption(GameFolder folder)
{
    return QStringLiteral("Please select your ") + gameiface::displayName(folder) +
           QStringLiteral(" root directory");
}

QString wrongDirectoryMessage(GameFolder folder)
{
    return QStringLiteral("Please specify the correct ") + gameiface::displayName(folder) +
           QStringLiteral(" root directory.");
}
