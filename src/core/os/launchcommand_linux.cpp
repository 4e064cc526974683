#include "os/launchcommand.h"

#include "os/regularfile.h"

#include <QProcess>

LaunchCommand launchCommandFor(const QString &executablePath, const QStringList &arguments,
                               const QString &windowsCommand, QString *missing)
{
    // Opened as every outside file is: a pipe in the executable's place must not block the
    // run (nor the dry run, nor the record at a job's end), and what is no regular file is no
    // Windows program; the launch names what it is.
    if (regularfile::readStart(executablePath, 2, nullptr) == "MZ") {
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
