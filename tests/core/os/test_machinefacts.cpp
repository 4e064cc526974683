// The machine a result was measured on: the readers of the system's texts, the facts of
// this host, and the Wine version asked only for games that Wine starts.
#include "os/machinefacts.h"
#include "testenvironment.h"

#include <QFile>
#include <QTemporaryDir>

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

    void factsOfThisHost()
    {
        const MachineFacts &facts = machineFacts();
        QVERIFY(!facts.os.isEmpty());
        QVERIFY(facts.kernel.startsWith(QLatin1String("Linux ")));
        QVERIFY(!facts.cpu.isEmpty());
        bool number = false;
        QVERIFY(facts.memory.toLongLong(&number) > 0 && number);
        QCOMPARE(&machineFacts(), &facts); // gathered once
    }

    void wineVersionOnlyForGamesThatWineStarts()
    {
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
