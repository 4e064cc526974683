#include "run/machinecheck.h"

#include "os/host.h"
#include "results/runload.h"

namespace {

QString quotedList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted << QLatin1Char('"') + text + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

} // namespace

QStringList machineFindings(const PowerState &power, const RunLoad &others)
{
    QStringList findings;
    QStringList governors = power.governors;
    governors.removeAll(QStringLiteral("performance"));
    if (!governors.isEmpty())
        findings << QStringLiteral("The CPU frequency governor is %1, not \"performance\": the "
                                   "processor's clock may change between runs.")
                        .arg(quotedList(governors));
    if (power.onBattery.value_or(false))
        findings << QStringLiteral("The machine runs on battery: it may slow down to save power.");
    if (others.measured && others.otherCores > DisturbingCores) {
        QString line = QStringLiteral("Other programs used %1 of a core as the run began")
                           .arg(QString::number(others.otherCores, 'f', 2));
        if (!others.heaviest.isEmpty())
            line += QStringLiteral(" (most of it %1, %2)")
                        .arg(others.heaviest, QString::number(others.heaviestCores, 'f', 2));
        findings << line + QStringLiteral(": they may disturb the runs.");
    }
    if (power.freeMemoryMiB && *power.freeMemoryMiB < LowMemoryMiB)
        findings << QStringLiteral("Only %1 MiB of memory is free: the game may have to wait "
                                   "for the disk.")
                        .arg(*power.freeMemoryMiB);
    return findings;
}

void MachineCheck::start()
{
    active = true;
    startMs = Host::current().clockMs();
    before = Host::current().processCpuTimes();
}

std::optional<QStringList> MachineCheck::poll()
{
    const qint64 nowMs = Host::current().clockMs();
    if (!active || nowMs - startMs < LoadWindowMs)
        return std::nullopt;
    active = false;
    const RunLoad others = loadBetween(before, Host::current().processCpuTimes(), nowMs - startMs,
                                       proc::ownProcessId());
    before.clear();
    return machineFindings(Host::current().powerState(), others);
}
