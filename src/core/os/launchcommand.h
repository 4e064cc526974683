#pragma once

#include <QString>
#include <QStringList>

// How a game executable is really started on this host.
struct LaunchCommand
{
    QString program;
    QStringList arguments;
};

// On Windows the executable itself. On Linux a Windows program (file starting with "MZ")
// goes through windowsCommand (a command line such as "wine" or "proton run", its program
// looked up on the PATH), with the same arguments after the executable; anything else runs
// directly. When the Windows command's program cannot be found, *missing names it.
LaunchCommand launchCommandFor(const QString &executablePath, const QStringList &arguments,
                               const QString &windowsCommand = QStringLiteral("wine"),
                               QString *missing = nullptr);

// What a profile that starts the executable by the Windows command runs, for the finder's
// table: the command (Linux), or "the game's executable" (Windows, which starts it as it is).
QString windowsCommandSummary(const QString &windowsCommand);

// The program of a command line, split by QProcess::splitCommand; empty for an empty line.
QString commandProgram(const QString &commandLine);

// The full path of program: a path that names an executable file as it is, a bare name
// looked up on the PATH; empty when there is none.
QString findProgram(const QString &program);

// command started through the command line `through` (program and arguments split by
// QProcess::splitCommand, never by a shell): its program found on the PATH, its arguments,
// then command's program and arguments unchanged. An empty line leaves command as it is.
// When the program cannot be found, *missing names it and command is returned unchanged.
LaunchCommand wrappedCommand(const LaunchCommand &command, const QString &through,
                             QString *missing);
