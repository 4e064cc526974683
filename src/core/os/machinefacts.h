#pragma once

#include <QString>

// What a result was measured on, as each history record states it.
struct MachineFacts
{
    QString os;       // "Debian GNU/Linux 12 (bookworm)"
    QString kernel;   // "Linux 6.1.0-18-amd64"
    QString cpu;      // the processor's model name
    QString memory;   // total memory in MiB, as digits
    QString graphics; // the graphics adapters as the system names them, joined by "; "
};

// Gathered on the first call, then kept for the life of the program.
const MachineFacts &machineFacts();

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
} // namespace machinetext
