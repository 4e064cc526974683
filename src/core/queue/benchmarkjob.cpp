#include "queue/benchmarkjob.h"

QString statusText(int status)
{
    switch (status) {
    case StatusQueued:
        return QStringLiteral("Queued");
    case StatusRunning:
        return QStringLiteral("Running");
    case StatusSkip:
        return QStringLiteral("Skip");
    case StatusFinished:
        return QStringLiteral("Finished");
    case StatusFailed:
        return QStringLiteral("Failed");
    default:
        return QString();
    }
}
