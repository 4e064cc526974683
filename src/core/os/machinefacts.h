#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a result was measured on, as each history record states it.
struct MachineFacts
{
    QString os;       // "Debian GNU/Linux 12 (bookworm)"
    QString kernel;   // "Linux 6.1.0-18-amd64"
    QString cpu;      // the processor's model name
    QString memory;   // total memory in MiB, as digits
    QString graphics; // the graphics adapters as the system names them, joined by "; "
    // The graphics drivers in use, as far as the system tells them cheaply: "nvidia 535.154.05",
    // "amdgpu; Mesa 22.3.6-1+deb12u1"; empty when unknown.
    QString graphicsDriver;
    // The name a lab gives the machine (quillmark-batch --machine-name, an Ansible inventory's
    // host name), so that two machines of the same make stay apart; empty when none was given.
    QString name;
};

// Gathered on the first call, then kept for the life of the program.
const MachineFacts &machineFacts();

// Sets the name of machineFacts() for the rest of the program's life.
void setMachineName(const QString &name);

// The version of the Wine that starts this executable ("wine-8.0"), or empty when the
// executable is not started through Wine on this host. Asked once per Wine program.
QString wineVersionFor(const QString &executablePath);

// Implemented once per operating system (machinefacts_linux.cpp, machinefacts_win.cpp).
namespace machine {
MachineFacts gather();
QString askWineVersion(const QString &wineProgram);
} // namespace machine

// Readers of the system's own texts, kept apart so that they can be tested on any host.
namespace machinetext {
// PRETTY_NAME of an os-release file, unquoted; else NAME and VERSION; else empty.
QString osName(const QString &osRelease);
// The first "model name" (or "Hardware", "Processor") of /proc/cpuinfo.
QString cpuModel(const QString &cpuinfo);
// MemTotal of /proc/meminfo in MiB, as digits; empty when missing.
QString memoryMib(const QString &meminfo);
// The display controllers of lspci's output, without their bus address, joined by "; ".
QString displayAdapters(const QString &lspciOutput);
// The version of /proc/driver/nvidia/version ("NVRM version: NVIDIA UNIX x86_64 Kernel Module
// 535.154.05  Thu ..."); empty when it names none.
QString nvidiaVersion(const QString &procText);
// The version of an installed package in dpkg's status file; empty when it is not installed.
QString dpkgVersion(const QByteArray &status, const QByteArray &package);
// The driver fact of the kernel drivers of the display adapters, each with its version when
// known ("nvidia 535.1"), and the Mesa version when a driver other than nvidia's is among them.
QString graphicsDriver(const QStringList &driversWithVersions, bool usesMesa,
                       const QString &mesaVersion);
} // namespace machinetext
