#include "os/launchcommand.h"

LaunchCommand launchCommandFor(const QString &executablePath, const QStringList &arguments)
{
    return {executablePath, arguments};
}
