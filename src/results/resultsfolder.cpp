/*
 * Derives the history file's path from Qt's per-user data folder, without creating either.
 */
#include "results/resultsfolder.h"

#include <QStandardPaths>

QString resultsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString resultsHistoryPath()
{
    return resultsFolder() + QStringLiteral("/results.csv");
}
