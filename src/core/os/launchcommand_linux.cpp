#include "os/launchcommand.h"

#include <QFile>
#include <QProcess>

LaunchCommand launchCommandFor(const QString &executablePath, const QStringList &arguments,
                               const QString &windowsCommand, QString *missing)
{
    QFile file(executablePath);
    if (file.open(QIODevice::ReadOnly) && file.read(2) == "MZ") {
        QStringList parts = QProcess::splitCommand(windowsCommand);
        if (parts.isEmpty())
            parts << QStringLiteral("wine");
        const QString program = findProgram(parts.first());
        if (program.isEmpty()) {
            if (missing)
                *missing = parts.first();
            return {executablePath, arguments};
        }
        parts.removeFirst();
        return {program, parts + QStringList{executablePath} + arguments};
    }
    return {executablePath, arguments};
}

QString windowsCommandSummary(const QString &windowsCommand)
{
    return windowsCommand;
}
