// The machine a result was measured on: the readers of the system's texts, the facts of
// this host, the Wine version asked only for games that Wine starts, and the software stack
// a launch profile leads to.
#include "os/machinefacts.h"
#include "run/softwarestack.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A literal's bytes, NULs and all.
template <std::size_t Size> QByteArray bytesOf(const char (&text)[Size])
{
    return QByteArray(text, Size - 1);
}

// A DXVK DLL as its release builds hold the version: the log's "DXVK: " and the version as
// two NUL-ended strings, the second aligned behind padding, among the DLL's other bytes.
QByteArray dxvkDll(const QByteArray &version)
{
    return bytesOf("MZ\x90\0\0\0PE\0\0Game: \0\0") + bytesOf("DXVK: \0\0") + version +
           bytesOf("\0Build: \0") + QByteArray(64, '\xcc');
}

} // namespace

class TestMachineFacts : public QObject
{
    Q_OBJECT

private slots:
    void osName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("debian") << "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian "
                                   "GNU/Linux\"\nVERSION_ID=\"12\"\n"
                                << "Debian GNU/Linux 12 (bookworm)";
        QTest::newRow("single quotes") << "NAME=x\nPRETTY_NAME='Arch Linux'\n"
                                       << "Arch Linux";
        QTest::newRow("no pretty name") << "NAME=Gentoo\nVERSION=\"2.14\"\n"
                                        << "Gentoo 2.14";
        QTest::newRow("key as a prefix only") << "PRETTY_NAME_X=no\n"
                                              << "";
    }
    void osName()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(machinetext::osName(text), name);
    }

    void cpuAndMemory()
    {
        const QString cpuinfo =
            QStringLiteral("processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7 "
                           "5800X  8-Core Processor\nflags\t\t: fpu vme\n\nprocessor\t: 1\nmodel "
                           "name\t: AMD Ryzen 7 5800X 8-Core Processor\n");
        QCOMPARE(machinetext::cpuModel(cpuinfo),
                 QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor"));
        QCOMPARE(machinetext::cpuModel(QStringLiteral("processor : 0\nHardware : BCM2835\n")),
                 QStringLiteral("BCM2835"));
        QCOMPARE(
            machinetext::memoryMib(QStringLiteral("MemTotal:       32780236 kB\nMemFree: 1 kB\n")),
            QStringLiteral("32011"));
        QCOMPARE(machinetext::memoryMib(QStringLiteral("MemFree: 1 kB\n")), QString());
    }

    void displayAdaptersFromLspci()
    {
        const QString lspci = QStringLiteral(
            "00:00.0 Host bridge: Advanced Micro Devices, Inc. [AMD] Starship/Matisse Root "
            "Complex\n"
            "0a:00.0 VGA compatible controller: NVIDIA Corporation GA104 [GeForce RTX 3070] (rev "
            "a1)\n"
            "0a:00.1 Audio device: NVIDIA Corporation GA104 High Definition Audio Controller\n"
            "0000:0b:00.0 3D controller: Intel Corporation Device 56a5\n"
            "0c:00.0 Display controller: Advanced Micro Devices, Inc. [AMD/ATI] Raphael\n");
        QCOMPARE(machinetext::displayAdapters(lspci),
                 QStringLiteral("NVIDIA Corporation GA104 [GeForce RTX 3070] (rev a1); Intel "
                                "Corporation Device 56a5; Advanced Micro Devices, Inc. [AMD/ATI] "
                                "Raphael"));
        QCOMPARE(machinetext::displayAdapters(QString()), QString());
    }

    void graphicsDriverVersions()
    {
        QCOMPARE(machinetext::nvidiaVersion(QStringLiteral(
                     "NVRM version: NVIDIA UNIX x86_64 Kernel Module  535.154.05  Thu Dec 28 "
                     "15:37:48 UTC 2023\nGCC version:  gcc version 12.2.0 (Debian 12.2.0-14)\n")),
                 QStringLiteral("535.154.05"));
        QCOMPARE(machinetext::nvidiaVersion(QStringLiteral(
                     "NVRM version: NVIDIA UNIX Open Kernel Module for x86_64  550.54.14  Release "
                     "Build  (dvs-builder@U16-I3-B03-4-3)\n")),
                 QStringLiteral("550.54.14"));
        QCOMPARE(machinetext::nvidiaVersion(QString()), QString());

        // dpkg's status: only an installed package counts, and a name must match whole.
        const QByteArray status = "Package: libgl1-mesa-dri-extra\nStatus: install ok installed\n"
                                  "Version: 9.9\n\n"
                                  "Package: libgl1-mesa-dri\nStatus: install ok installed\n"
                                  "Priority: optional\nVersion: 22.3.6-1+deb12u1\n"
                                  "Description: x\n\n"
                                  "Package: old-driver\nStatus: deinstall ok config-files\n"
                                  "Version: 1.0\n";
        QCOMPARE(machinetext::dpkgVersion(status, "libgl1-mesa-dri"),
                 QStringLiteral("22.3.6-1+deb12u1"));
        QCOMPARE(machinetext::dpkgVersion(status, "old-driver"), QString());
        QCOMPARE(machinetext::dpkgVersion(status, "missing"), QString());

        QCOMPARE(machinetext::graphicsDriver({QStringLiteral("nvidia 535.154.05")}, false,
                                             QStringLiteral("22.3.6")),
                 QStringLiteral("nvidia 535.154.05"));
        QCOMPARE(machinetext::graphicsDriver({QStringLiteral("amdgpu"), QStringLiteral("amdgpu")},
                                             true, QStringLiteral("22.3.6")),
                 QStringLiteral("amdgpu; Mesa 22.3.6"));
    }

    // The versions as the drivers' and DLLs' own bytes hold them (strings(1) of Debian 12's
    // radeonsi_dri.so, libvulkan_radeon.so and libvulkan_lvp.so; DXVK 2.3's d3d11.dll).
    void versionsInLibraries_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("mesa");
        QTest::addColumn<QString>("dxvk");
        QTest::addColumn<bool>("vkd3d");
        QTest::newRow("OpenGL driver")
            << bytesOf("\x7f"
                       "ELF\0%s%u.%u%s Mesa 22.3.6\0Mesa 22.3.6 implementation "
                       "error: %s\0")
            << "22.3.6" << QString() << false;
        QTest::newRow("RADV") << bytesOf("radv\0Mesa 22.3.6%s\0") << "22.3.6" << QString() << false;
        QTest::newRow("lavapipe") << QByteArray("Mesa 22.3.6 (LLVM 15.0.6)") << "22.3.6"
                                  << QString() << false;
        QTest::newRow("development build") << QByteArray("Mesa 24.3.0-devel (git-1a2b3c4)")
                                           << "24.3.0-devel" << QString() << false;
        QTest::newRow("Mesa in a sentence only")
            << bytesOf("not yet supported in Mesa.\0Mesa driver\0") << QString() << QString()
            << false;
        QTest::newRow("DXVK") << dxvkDll("v2.3") << QString() << "v2.3" << false;
        QTest::newRow("DXVK of a git build") << dxvkDll("v2.3.1-97-ga78a467cadb22be") << QString()
                                             << "v2.3.1-97-ga78a467cadb22be" << false;
        QTest::newRow("DXVK's words in a log, not a DLL")
            << QByteArray("info:  DXVK: v2.3\n") << QString() << QString() << false;
        QTest::newRow("a version past any length")
            << dxvkDll("v" + QByteArray(80, '1')) << QString() << QString() << false;
        QTest::newRow("Wine's own d3d11")
            << bytesOf("MZ\0wined3d\0d3d11\0") << QString() << QString() << false;
        QTest::newRow("VKD3D-Proton")
            << bytesOf("MZ\0vkd3d-proton\0libs/vkd3d/device.c\0") << QString() << QString() << true;
    }

    void versionsInLibraries()
    {
        QFETCH(QByteArray, bytes);
        QTEST(machinetext::mesaVersionIn(bytes), "mesa");
        QTEST(machinetext::dxvkVersionIn(bytes), "dxvk");
        QTEST(machinetext::isVkd3dProton(bytes), "vkd3d");
    }

    void protonVersionFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("Valve") << "1718032341 proton-9.0-2\n"
                               << "proton-9.0-2";
        QTest::newRow("GE") << "1716412345 GE-Proton9-20\n"
                            << "GE-Proton9-20";
        QTest::newRow("experimental") << "1725623451 experimental-9.0-20240906\n"
                                      << "experimental-9.0-20240906";
        QTest::newRow("empty") << ""
                               << "";
        // Anything but Proton's one line of a time and a name tells no version.
        QTest::newRow("no time") << "proton-8.0-5"
                                 << "";
        QTest::newRow("title escape sequence") << "1718032341 \x1b]0;title\x07"
                                               << "";
        QTest::newRow("escape in the name") << "1718032341 proton\x1b[2J"
                                            << "";
        QTest::newRow("direction override") << "1718032341 proton-9.0-2\u202e"
                                            << "";
        QTest::newRow("a second line") << "1718032341 proton-9.0-2\nrm -rf ~"
                                       << "";
        QTest::newRow("a name too long") << "1 " + QString(65, 'x') << "";
        QTest::newRow("the longest name") << "1 " + QString(64, 'x') << QString(64, 'x');
        // 3,000 random bytes, read as Latin-1 so that every byte is a character.
        QByteArray noise(3000, '\0');
        quint32 seed = 12345;
        for (char &byte : noise) {
            seed = seed * 1103515245U + 12345U;
            byte = char(seed >> 24);
        }
        QTest::newRow("random bytes") << QString::fromLatin1(noise) << "";
        QTest::newRow("digits, then random bytes")
            << "1718032341 " + QString::fromLatin1(noise) << "";
    }

    void protonVersionFiles()
    {
        QFETCH(QString, file);
        QTEST(machinetext::protonVersionName(file), "name");
    }

    // A Steam library's Proton build and a game's prefix as Steam lays them out, and a Wine
    // prefix of its own; 64-bit prefixes keep the 32-bit DLLs in syswow64.
    void stackOfALaunchProfile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("environment"); // with <lib> and <home> for the folders
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("dxvk");
        QTest::addColumn<QString>("vkd3d");
        const QString compat = "STEAM_COMPAT_DATA_PATH=<lib>/steamapps/compatdata/17300";
        QTest::newRow("Proton, a 32-bit game")
            << int(LaunchKind::Proton) << int(Game::Crysis) << compat << "Proton 9.0"
            << "proton-9.0-2"
            << "v2.3.1"
            << "";
        QTest::newRow("Proton, the 64-bit game")
            << int(LaunchKind::Proton) << int(Game::Warhead64) << compat << "Proton 9.0"
            << "proton-9.0-2"
            << "v2.3"
            << "vkd3d-proton";
        QTest::newRow("Proton without its prefix yet")
            << int(LaunchKind::Proton) << int(Game::Crysis)
            << "STEAM_COMPAT_DATA_PATH=<lib>/steamapps/compatdata/17330"
            << "Proton 9.0"
            << "proton-9.0-2"
            << ""
            << "";
        QTest::newRow("umu with a GE build")
            << int(LaunchKind::Umu) << int(Game::Crysis)
            << "PROTONPATH=<home>/GE-Proton9-20\nWINEPREFIX=<home>/Games/crysis"
            << "GE-Proton9-20"
            << "GE-Proton9-20"
            << "v1.10.3"
            << "";
        QTest::newRow("Wine with its own prefix")
            << int(LaunchKind::Wine) << int(Game::Crysis) << "WINEPREFIX=<home>/Games/crysis"
            << ""
            << ""
            << "v1.10.3"
            << "";
        QTest::newRow("the Windows command, ~/.wine")
            << int(LaunchKind::Windows) << int(Game::Crysis) << ""
            << ""
            << ""
            << ""
            << "";
        QTest::newRow("Steam chooses for itself")
            << int(LaunchKind::Steam) << int(Game::Crysis) << compat << ""
            << ""
            << ""
            << "";
    }

    void stackOfALaunchProfile()
    {
        QFETCH(int, kind);
        QFETCH(int, game);
        QFETCH(QString, environment);
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString lib = home + QStringLiteral("/.local/share/Steam");
        const QString proton = lib + QStringLiteral("/steamapps/common/Proton 9.0");
        QVERIFY(writeBytes(proton + "/proton", "#!/usr/bin/env python3\n"));
        QVERIFY(writeBytes(proton + "/version", "1718032341 proton-9.0-2\n"));
        const QString pfx = lib + QStringLiteral("/steamapps/compatdata/17300/pfx/drive_c/windows");
        QVERIFY(writeBytes(pfx + "/system32/d3d11.dll", dxvkDll("v2.3")));
        QVERIFY(writeBytes(pfx + "/system32/d3d12.dll", "MZ vkd3d-proton"));
        QVERIFY(writeBytes(pfx + "/syswow64/d3d11.dll", dxvkDll("v2.3.1")));
        QVERIFY(QDir().mkpath(lib + "/steamapps/compatdata/17330"));
        QVERIFY(writeBytes(home + "/GE-Proton9-20/version", "1716412345 GE-Proton9-20\n"));
        // A 32-bit prefix: no syswow64, and Wine's own d3d11 beside DXVK's dxgi.
        const QString own = home + QStringLiteral("/Games/crysis/drive_c/windows/system32");
        QVERIFY(writeBytes(own + "/d3d11.dll", "MZ wined3d"));
        QVERIFY(writeBytes(own + "/dxgi.dll", dxvkDll("v1.10.3")));

        LaunchProfile profile;
        profile.kind = LaunchKind(kind);
        profile.command = QStringLiteral("\"%1/proton\" run").arg(proton);
        for (const QString &line : environment.split('\n', Qt::SkipEmptyParts))
            profile.environment << QString(line).replace("<lib>", lib).replace("<home>", home);
        const SoftwareStack stack =
            softwareStackOf(profile, Game(game), QProcessEnvironment(), home);
        QTEST(stack.protonBuild, "build");
        QTEST(stack.protonVersion, "version");
        QTEST(stack.dxvkVersion, "dxvk");
        QTEST(stack.vkd3dProton, "vkd3d");
    }

    void factsOfThisHost()
    {
        const MachineFacts &facts = machineFacts();
        QVERIFY(!facts.os.isEmpty());
#ifdef Q_OS_WIN
        QVERIFY2(facts.kernel.startsWith(QLatin1String("winnt ")), qPrintable(facts.kernel));
#else
        QVERIFY2(facts.kernel.startsWith(QLatin1String("Linux ")), qPrintable(facts.kernel));
#endif
        QVERIFY(!facts.cpu.isEmpty());
        bool number = false;
        QVERIFY(facts.memory.toLongLong(&number) > 0 && number);
        QCOMPARE(&machineFacts(), &facts); // gathered once
    }

    void wineVersionOnlyForGamesThatWineStarts()
    {
#ifdef Q_OS_WIN
        // On Windows the games run as they are: no record names a Wine.
        QCOMPARE(wineVersionFor(QCoreApplication::applicationFilePath()), QString());
        return;
#endif
        // A Wine on the PATH that answers for itself, and a Windows and a native executable.
        QTemporaryDir dir;
        const QString wine = dir.filePath(QStringLiteral("wine"));
        QFile script(wine);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n[ \"$1\" = --version ] && echo wine-9.0-test\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        const QString windowsGame = dir.filePath(QStringLiteral("crysis.exe"));
        const QString nativeGame = dir.filePath(QStringLiteral("native.exe"));
        QFile mz(windowsGame);
        QVERIFY(mz.open(QIODevice::WriteOnly));
        mz.write("MZ\x90\x00");
        mz.close();
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), nativeGame));

        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
        const QString windowsVersion = wineVersionFor(windowsGame);
        const QString nativeVersion = wineVersionFor(nativeGame);
        const QString missingVersion = wineVersionFor(dir.filePath(QStringLiteral("gone.exe")));
        qputenv("PATH", path);

        QCOMPARE(windowsVersion, QStringLiteral("wine-9.0-test"));
        QCOMPARE(nativeVersion, QString());
        QCOMPARE(missingVersion, QString());
    }
};

QUILLMARK_TEST_MAIN(TestMachineFacts)
#include "test_machinefacts.moc"
