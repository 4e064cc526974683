// The graphics adapters' sensors: amdgpu's and Intel's (i915, xe) own files and hwmon, and
// NVIDIA's through NVML.
#include "os/sensorfiles_linux.h"

#include <QDir>

namespace sensorfiles {

namespace {

// What a card's device's uevent says of it: its driver, PCI id and PCI address.
struct CardIdentity
{
    QString driver;  // "amdgpu"
    QString id;      // "1002:73BF"
    QString address; // "0000:03:00.0"
};

CardIdentity identityOf(const QString &device)
{
    CardIdentity identity;
    {
        for (const QByteArray &line : smallFile(device + QStringLiteral("/uevent")).split('\n')) {
            const QString value = QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
            if (line.startsWith("DRIVER="))
                identity.driver = value;
            else if (line.startsWith("PCI_ID="))
                identity.id = value;
            else if (line.startsWith("PCI_SLOT_NAME="))
                identity.address = value;
        }
    }
    return identity;
}

// Whether a card drives a display: one of its connectors (class/drm/cardN-DP-1, ...) has a
// monitor connected and not switched off.
bool drivesDisplay(const QString &drm, const QString &card)
{
    for (const QString &connector :
         entries(drm, QRegularExpression::escape(card) + QStringLiteral("-.+"))) {
        const QString folder = drm + QLatin1Char('/') + connector;
        if (firstLine(folder + QStringLiteral("/status")) == QLatin1String("connected") &&
            firstLine(folder + QStringLiteral("/enabled")) != QLatin1String("disabled"))
            return true;
    }
    return false;
}

void addAmdGpu(std::vector<FoundSensor> &found, const QString &prefix, const QString &name,
               const QString &device)
{
    for (const auto &[hwmon, hwmonName] : hwmons(device + QStringLiteral("/hwmon"))) {
        if (hwmonName != QLatin1String("amdgpu"))
            continue;
        const struct
        {
            const char *label;
            const char *id;
            const char *text;
        } temperatures[] = {{"edge", "temp", "temperature"},
                            {"junction", "hotspot", "hotspot temperature"},
                            {"mem", "memtemp", "memory temperature"}};
        for (const auto &temperature : temperatures) {
            QString label;
            const QString input =
                labelledTemperature(hwmon, {QString::fromLatin1(temperature.label)}, &label);
            if (input.isEmpty())
                continue;
            addFile(found,
                    {prefix + QLatin1String(temperature.id),
                     QStringLiteral("GPU %1 (%2)").arg(QLatin1String(temperature.text), label),
                     name, SensorKind::Temperature,
                     milli(input.chopped(6) + QStringLiteral("_crit"))},
                    input, 0.001);
        }
        // power1_average on most cards; newer kernels give power1_input on some.
        const std::optional<double> cap = numberIn(hwmon + QStringLiteral("/power1_cap"));
        const std::optional<double> capW = cap ? std::optional<double>(*cap / 1e6) : std::nullopt;
        for (const char *file : {"/power1_average", "/power1_input"}) {
            const std::size_t before = found.size();
            addFile(found,
                    {prefix + QStringLiteral("power"), QStringLiteral("GPU power"), name,
                     SensorKind::Power, capW},
                    hwmon + QLatin1String(file), 1e-6);
            if (found.size() > before)
                break;
        }
        addFile(found,
                {prefix + QStringLiteral("clock"), QStringLiteral("GPU shader clock"), name,
                 SensorKind::Clock, std::nullopt},
                hwmon + QStringLiteral("/freq1_input"), 1e-6);
        break;
    }
    addFile(found,
            {prefix + QStringLiteral("load"), QStringLiteral("GPU load"), name, SensorKind::Load,
             std::nullopt},
            device + QStringLiteral("/gpu_busy_percent"), 1);
    addFile(found,
            {prefix + QStringLiteral("vram"), QStringLiteral("GPU memory used"), name,
             SensorKind::Memory, std::nullopt},
            device + QStringLiteral("/mem_info_vram_used"), 1.0 / (1024 * 1024));
}

void addIntelGpu(std::vector<FoundSensor> &found, const QString &prefix, const QString &name,
                 const QString &card, const QString &device, const QString &driver)
{
    // i915: the card's gt_act_freq_mhz; xe: each GT's freq0/act_freq, the first tile's.
    const QString clock = driver == QLatin1String("xe")
                              ? device + QStringLiteral("/tile0/gt0/freq0/act_freq")
                              : card + QStringLiteral("/gt_act_freq_mhz");
    addFile(found,
            {prefix + QStringLiteral("clock"), QStringLiteral("GPU actual GT clock"), name,
             SensorKind::Clock, std::nullopt},
            clock, 1);
    for (const auto &[hwmon, hwmonName] : hwmons(device + QStringLiteral("/hwmon"))) {
        if (hwmonName != driver)
            continue;
        auto energy =
            std::make_unique<EnergySource>(hwmon + QStringLiteral("/energy1_input"), std::nullopt);
        if (!energy->file.isOpen() || !energy->file.number())
            continue;
        found.push_back({{prefix + QStringLiteral("power"), QStringLiteral("GPU power (energy)"),
                          name, SensorKind::Power, std::nullopt},
                         std::move(energy)});
        break;
    }
}

} // namespace

// Every graphics adapter with a driver, the ones driving a display first, so that "GPU 0" is
// the display's where it can be told (an offloading laptop renders on the other; it is read
// too).
void addGpus(std::vector<FoundSensor> &found, QStringList &missing, const QString &sys,
             const QString &nvmlLibrary)
{
    const QString drm = sys + QStringLiteral("/class/drm");
    QStringList cards;
    QStringList others;
    for (const QString &card : entries(drm, QStringLiteral("card[0-9]+")))
        (drivesDisplay(drm, card) ? cards : others) << card;
    cards << others;

    NvidiaSensors nvidia(nvmlLibrary);
    int index = 0;
    for (const QString &card : std::as_const(cards)) {
        const QString folder = drm + QLatin1Char('/') + card;
        const QString device = folder + QStringLiteral("/device");
        const CardIdentity identity = identityOf(device);
        const QString &driver = identity.driver;
        if (driver.isEmpty())
            continue;
        const QString prefix = QStringLiteral("gpu%1.").arg(index);
        const QString name = QStringLiteral("GPU %1 (%2, %3)")
                                 .arg(index)
                                 .arg(identity.id.isEmpty() ? card : identity.id, driver);
        const std::size_t before = found.size();
        if (driver == QLatin1String("amdgpu"))
            addAmdGpu(found, prefix, name, device);
        else if (driver == QLatin1String("i915") || driver == QLatin1String("xe"))
            addIntelGpu(found, prefix, name, folder, device, driver);
        else if (driver == QLatin1String("nvidia"))
            nvidia.add(found, missing, prefix, name, identity.address);
        if (found.size() == before && driver != QLatin1String("nvidia"))
            missing << QStringLiteral("no sensors of %1").arg(name);
        ++index;
    }
    if (index == 0)
        missing << QStringLiteral("no graphics adapter with a driver in %1").arg(drm);
}

} // namespace sensorfiles
