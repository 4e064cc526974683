#include "results/resultsfolder.h"

#include <QStandardPaths>

QString resultsFolder()
{
    // The application's data folder under the organization "varnok" and the application
    // "quillmark", the names the settings store uses too; spelled out, since the program
    // does not name itself globally.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/varnok/quillmark");
}

QString resultsHistoryPath()
{
    return resultsFolder() + QStringLiteral("/results.csv");
}
