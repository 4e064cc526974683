#include "os/machinefacts.h"

#include <QSettings>
#include <QSysInfo>
#include <windows.h>

namespace machine {

MachineFacts gather()
{
    MachineFacts facts;
    facts.os = QSysInfo::prettyProductName();
    facts.kernel = QStringLiteral("%1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion());

    const QSettings processor(
        QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0"),
        QSettings::NativeFormat);
    facts.cpu = processor.value(QStringLiteral("ProcessorNameString")).toString().simplified();

    MEMORYSTATUSEX memory = {};
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory))
        facts.memory = QString::number(memory.ullTotalPhys / (1024 * 1024));

    QStringList adapters;
    DISPLAY_DEVICEW device = {};
    device.cb = sizeof device;
    for (DWORD i = 0; EnumDisplayDevicesW(nullptr, i, &device, 0); ++i) {
        const QString name = QString::fromWCharArray(device.DeviceString);
        if (!name.isEmpty() && !adapters.contains(name))
            adapters << name;
        device.cb = sizeof device;
    }
    facts.graphics = adapters.join(QStringLiteral("; "));
    return facts;
}

QString askWineVersion(const QString &)
{
    // The game runs natively on Windows.
    return QString();
}

} // namespace machine
