#include "os/launchcommand.h"

LaunchCommand launchCommandFor(const QString &executablePath, const QStringList &arguments,
                               const QString &, QString *)
{
    return {executablePath, arguments};
}

QString windowsCommandSummary(const QString &)
{
    return QStringLiteral("the game's executable");
}
