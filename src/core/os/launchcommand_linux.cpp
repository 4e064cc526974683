#include "os/launchcommand.h"

#include <QFile>
#include <QStandardPaths>

LaunchCommand launchCommandFor(const QString &executablePath, const QStringList &arguments)
{
    QFile file(executablePath);
    if (file.open(QIODevice::ReadOnly) && file.read(2) == "MZ") {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (!wine.isEmpty())
            return {wine, QStringList{executablePath} + arguments};
    }
    return {executablePath, arguments};
}
