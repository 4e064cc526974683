#include "os/launchcommand.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString commandProgram(const QString &commandLine)
{
    const QStringList parts = QProcess::splitCommand(commandLine);
    return parts.isEmpty() ? QString() : parts.first();
}

QString findProgram(const QString &program)
{
    if (program.isEmpty())
        return QString();
    if (program.contains(QLatin1Char('/')) || QFileInfo(program).isAbsolute()) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

LaunchCommand wrappedCommand(const LaunchCommand &command, const QString &through, QString *missing)
{
    QStringList parts = QProcess::splitCommand(through);
    if (parts.isEmpty())
        return command;
    const QString program = findProgram(parts.first());
    if (program.isEmpty()) {
        if (missing)
            *missing = parts.first();
        return command;
    }
    parts.removeFirst();
    return {program, parts + QStringList{command.program} + command.arguments};
}
