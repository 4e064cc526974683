#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// What a game ran on above the operating system, per job: the Proton build that started it
// and its version file, and the translation layers of its Wine prefix as their DLLs name
// them. Each is empty when it does not apply or cannot be told.
struct SoftwareStack
{
    QString protonBuild;   // the build's folder name: "Proton 9.0", "GE-Proton9-20"
    QString protonVersion; // its version file's name: "proton-9.0-2", "GE-Proton9-20"
    QString dxvkVersion;   // "v2.3", from the prefix's d3d11.dll (or dxgi.dll, d3d9.dll)
    QString vkd3dProton;   // "vkd3d-proton" when the prefix's d3d12 is VKD3D-Proton's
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
// The Mesa version a Mesa driver library names ("22.3.6" of "Mesa 22.3.6 implementation
// error", as the OpenGL and the RADV and lavapipe Vulkan drivers hold it); empty when none.
QString mesaVersionIn(QByteArrayView library);
// The DXVK version one of its DLLs names: its log's "DXVK: " and the version ("v2.3") stand
// in the DLL as two strings, each ended by a NUL; empty when the DLL is not DXVK's.
QString dxvkVersionIn(QByteArrayView dll);
// Whether a d3d12 DLL is VKD3D-Proton's (it names itself; its version is no text in it).
bool isVkd3dProton(QByteArrayView dll);
// The build a Proton version file names: "proton-9.0-2" of "1718032341 proton-9.0-2",
// "GE-Proton9-20" of "1716412345 GE-Proton9-20". Proton writes one line, its build time and
// its name; a file of any other shape (random bytes, a terminal's escape sequence, a name of
// blanks or of more than 64 characters) tells no version: empty.
QString protonVersionName(const QString &versionFile);
} // namespace machinetext
