/*
 * Turns a list of text entries into real files below a root folder, and supplies one such list
 * that describes a whole machine. Entries are written in list order, so a later entry for the same
 * path replaces the earlier content. Files already under the root that the list doesn't name stay
 * as they are.
 */
#pragma once

// Fake sysfs trees: files given as "relative/path=content" lines, each content ending in a
// line feed as sysfs gives it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

inline bool layOutSysfs(const QString &root, const QStringList &files)
{
    for (const QString &entry : files) {
        // Only the text before the first '=' is the path; it is relative, since the root and a
        // slash go in front.
        const QString path = root + QLatin1Char('/') + entry.section(QLatin1Char('='), 0, 0);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Everything after the first '=' is content, later '=' signs included: the uevent entry
        // below keeps "DRIVER=amdgpu" whole. The first failure ends the call, leaving the files
        // written so far.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(entry.section(QLatin1Char('='), 1).toUtf8() + '\n') < 0)
            return false;
    }
    return true;
}

// A Ryzen with a Radeon RX 6800 XT: k10temp, RAPL, amdgpu (edge, junction, mem).
inline QStringList amdMachine()
{
    // Values use sysfs units: temp1_input=61250 is 61.25 °C, power1_average=255000000 is 255 W,
    // and scaling_cur_freq=4200000 is 4.2 GHz, while freq1_input counts in Hz. cpu2 is offline but
    // still has a frequency: the two others average 4.0 GHz, and counting cpu2 would give 2.8 GHz.
    return {"class/hwmon/hwmon2/name=k10temp",
            "class/hwmon/hwmon2/temp1_input=61250",
            "class/hwmon/hwmon2/temp1_label=Tctl",
            "class/hwmon/hwmon2/temp3_input=58000",
            "class/hwmon/hwmon2/temp3_label=Tccd1",
            "class/hwmon/hwmon0/name=nvme",
            "class/hwmon/hwmon0/temp1_input=40850",
            "class/hwmon/hwmon0/temp1_label=Composite",
            "devices/system/cpu/cpu0/cpufreq/scaling_cur_freq=4200000",
            "devices/system/cpu/cpu1/online=1",
            "devices/system/cpu/cpu1/cpufreq/scaling_cur_freq=3800000",
            "devices/system/cpu/cpu2/online=0",
            "devices/system/cpu/cpu2/cpufreq/scaling_cur_freq=400000",
            "class/powercap/intel-rapl:0/name=package-0",
            "class/powercap/intel-rapl:0/energy_uj=5000000",
            "class/powercap/intel-rapl:0/max_energy_range_uj=65532610987",
            "class/drm/card1/device/uevent=DRIVER=amdgpu\nPCI_CLASS=30000\nPCI_ID=1002:73BF\n"
            "PCI_SUBSYS_ID=1002:0E3A\nPCI_SLOT_NAME=0000:03:00.0",
            "class/drm/card1-DP-1/status=connected",
            "class/drm/card1/device/hwmon/hwmon4/name=amdgpu",
            "class/drm/card1/device/hwmon/hwmon4/temp1_input=71000",
            "class/drm/card1/device/hwmon/hwmon4/temp1_label=edge",
            "class/drm/card1/device/hwmon/hwmon4/temp1_crit=100000",
            "class/drm/card1/device/hwmon/hwmon4/temp2_input=88000",
            "class/drm/card1/device/hwmon/hwmon4/temp2_label=junction",
            "class/drm/card1/device/hwmon/hwmon4/temp2_crit=110000",
            "class/drm/card1/device/hwmon/hwmon4/temp3_input=80000",
            "class/drm/card1/device/hwmon/hwmon4/temp3_label=mem",
            "class/drm/card1/device/hwmon/hwmon4/power1_average=255000000",
            "class/drm/card1/device/hwmon/hwmon4/power1_cap=255000000",
            "class/drm/card1/device/hwmon/hwmon4/freq1_input=2450000000",
            "class/drm/card1/device/hwmon/hwmon4/freq1_label=sclk",
            "class/drm/card1/device/gpu_busy_percent=97",
            "class/drm/card1/device/mem_info_vram_used=4294967296"};
}
