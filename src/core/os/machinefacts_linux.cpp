#include "os/machinefacts.h"
#include "os/regularfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <sys/utsname.h>

namespace machine {

namespace {

const int ToolWaitMs = 5000;

QString fileText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The standard output of a program, or empty when it is missing, fails or takes too long.
QString programOutput(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForFinished(ToolWaitMs)) {
        process.kill();
        process.waitForFinished(ToolWaitMs);
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Without lspci: the display-class PCI devices by their vendor and device numbers.
QString pciDisplayDevices()
{
    const QString base = QStringLiteral("/sys/bus/pci/devices");
    QStringList found;
    const QStringList devices = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &device : devices) {
        const QString folder = base + QLatin1Char('/') + device + QLatin1Char('/');
        if (!fileText(folder + QStringLiteral("class")).startsWith(QLatin1String("0x03")))
            continue;
        QString text = QStringLiteral("PCI %1:%2")
                           .arg(fileText(folder + QStringLiteral("vendor")).trimmed().mid(2),
                                fileText(folder + QStringLiteral("device")).trimmed().mid(2));
        const QString driver = QFileInfo(folder + QStringLiteral("driver")).symLinkTarget();
        if (!driver.isEmpty())
            text += QStringLiteral(" (%1)").arg(QFileInfo(driver).fileName());
        found << text;
    }
    return found.join(QStringLiteral("; "));
}

// The Mesa version the installed OpenGL driver names, where no package database says it:
// the DRI drivers of a Mesa build are one library under many names (or, from Mesa 24.1, stubs
// of libgallium, which holds the version).
QString mesaVersionOfDrivers()
{
    for (const char *folder :
         {"/usr/lib/x86_64-linux-gnu", "/usr/lib64", "/usr/lib", "/usr/lib/aarch64-linux-gnu"}) {
        const QDir lib{QString::fromLatin1(folder)};
        QStringList candidates;
        for (const QString &name : lib.entryList({QStringLiteral("libgallium*.so")}, QDir::Files))
            candidates << lib.filePath(name);
        const QDir dri(lib.filePath(QStringLiteral("dri")));
        for (const QString &name : dri.entryList({QStringLiteral("*_dri.so")}, QDir::Files))
            candidates << dri.filePath(name);
        for (const QString &candidate : candidates.mid(0, 3)) {
            QString why;
            const QString version = machinetext::mesaVersionIn(
                regularfile::read(candidate, regularfile::MostTimedemoBytes, &why));
            if (!version.isEmpty())
                return version;
        }
    }
    return QString();
}

// The kernel drivers of the display-class PCI devices, each with its version when the
// driver states one, and the Mesa version when a driver other than nvidia's is in use.
QString graphicsDriverFact()
{
    const QString base = QStringLiteral("/sys/bus/pci/devices");
    QStringList drivers;
    bool usesMesa = false;
    const QStringList devices = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &device : devices) {
        const QString folder = base + QLatin1Char('/') + device + QLatin1Char('/');
        if (!fileText(folder + QStringLiteral("class")).startsWith(QLatin1String("0x03")))
            continue;
        const QString target = QFileInfo(folder + QStringLiteral("driver")).symLinkTarget();
        if (target.isEmpty())
            continue;
        const QString driver = QFileInfo(target).fileName();
        QString version;
        if (driver == QLatin1String("nvidia")) {
            version =
                machinetext::nvidiaVersion(fileText(QStringLiteral("/proc/driver/nvidia/version")));
        } else {
            usesMesa = true;
        }
        if (version.isEmpty())
            version = fileText(QStringLiteral("/sys/module/%1/version").arg(driver)).trimmed();
        drivers << (version.isEmpty() ? driver : driver + QLatin1Char(' ') + version);
    }
    QString mesa;
    if (usesMesa) {
        QFile status(QStringLiteral("/var/lib/dpkg/status"));
        if (status.open(QIODevice::ReadOnly))
            mesa = machinetext::dpkgVersion(status.readAll(), "libgl1-mesa-dri");
        if (mesa.isEmpty())
            mesa = mesaVersionOfDrivers();
    }
    return machinetext::graphicsDriver(drivers, usesMesa, mesa);
}

} // namespace

MachineFacts gather()
{
    MachineFacts facts;
    QString osRelease = fileText(QStringLiteral("/etc/os-release"));
    if (osRelease.isEmpty())
        osRelease = fileText(QStringLiteral("/usr/lib/os-release"));
    facts.os = machinetext::osName(osRelease);

    struct utsname names = {};
    if (::uname(&names) == 0) {
        facts.kernel = QStringLiteral("%1 %2").arg(QString::fromLocal8Bit(names.sysname),
                                                   QString::fromLocal8Bit(names.release));
    }
    facts.cpu = machinetext::cpuModel(fileText(QStringLiteral("/proc/cpuinfo")));
    facts.memory = machinetext::memoryMib(fileText(QStringLiteral("/proc/meminfo")));

    const QString lspci = QStandardPaths::findExecutable(QStringLiteral("lspci"));
    facts.graphics = machinetext::displayAdapters(programOutput(lspci, {}));
    if (facts.graphics.isEmpty())
        facts.graphics = pciDisplayDevices();
    facts.graphicsDriver = graphicsDriverFact();
    return facts;
}

QString askWineVersion(const QString &wineProgram)
{
    return programOutput(wineProgram, {QStringLiteral("--version")}).trimmed();
}

} // namespace machine
