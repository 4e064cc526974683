#pragma once

// Fake sysfs trees: files given as "relative/path=content" lines, each content ending in a
// line feed as sysfs gives it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

inline bool layOutSysfs(const QString &root, const QStringList &files)
{
    for (const QString &entry : files) {
        const QString path = root + QLatin1Char('/') + entry.section(QLatin1Char('='), 0, 0);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(entry.section(QLatin1Char('='), 1).toUtf8() + '\n') < 0)
            return false;
    }
    return true;
}
