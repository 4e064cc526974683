#include "os/freename.h"

#include "os/host.h"

#include <QFileInfo>

QString freeTimeStampedPath(const QString &before, const QString &after)
{
    const QString stamped =
        before + Host::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stamped + after;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stamped + QLatin1Char('-') + QString::number(n) + after;
    return path;
}
