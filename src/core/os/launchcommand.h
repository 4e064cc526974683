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
// goes through wine found on the PATH, with the same arguments; anything else runs directly.
LaunchCommand launchCommandFor(const QString &executablePath, const QStringList &arguments);
