#include "game/gamedir.h"

#include "game/gameinterface.h"

#include <QFileInfo>

bool isValidGameDir(const QString &root, int game)
{
    if (root.isEmpty())
        return false;
    return QFileInfo::exists(gameiface::gamePath(root, gameiface::marker(game)));
}

QString chooseDirectoryCaption(int game)
{
    return QStringLiteral("Please select your ") + gameiface::displayName(game) +
           QStringLiteral(" root directory");
}

QString wrongDirectoryMessage(int game)
{
    return QStringLiteral("Please specify the correct ") + gameiface::displayName(game) +
           QStringLiteral(" root directory.");
}
