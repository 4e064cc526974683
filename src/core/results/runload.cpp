#include "results/runload.h"

#include <QHash>

#include <algorithm>

namespace {

// What a game run through Wine, Steam's runtime or a launcher brings along, by the names
// the system keeps for them (at most 15 characters on Linux).
bool isLaunchHelperName(QString name)
{
    name = name.toLower();
#ifdef Q_OS_WIN
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
#else
    // Wine's processes go by their Windows program: its services, devices and explorer.
    if (name.endsWith(QLatin1String(".exe")))
        return true;
#endif
    // Wine's loaders and server, Steam and its runtime's container tools, and the launchers
    // that start a game and stay beside it.
    static const QStringList prefixes = {
        QStringLiteral("wine"),      QStringLiteral("steam"),   QStringLiteral("pressure-vessel"),
        QStringLiteral("pv-"),       QStringLiteral("srt-"),    QStringLiteral("gamescope"),
        QStringLiteral("gamemoded"), QStringLiteral("reaper"),  QStringLiteral("lutris"),
        QStringLiteral("heroic"),    QStringLiteral("umu-run"), QStringLiteral("bottles"),
        QStringLiteral("proton"),
    };
    return std::any_of(prefixes.cbegin(), prefixes.cend(),
                       [&name](const QString &prefix) { return name.startsWith(prefix); });
}

quint64 identity(const proc::ProcessCpu &process)
{
    return (quint64(process.pid) << 32) ^ process.start;
}

using ParentTable = QHash<proc::ProcessId, proc::ProcessId>;

ParentTable parentTable(const std::vector<proc::ProcessCpu> &processes)
{
    ParentTable parents;
    parents.reserve(qsizetype(processes.size()));
    for (const proc::ProcessCpu &p : processes)
        parents.insert(p.pid, p.parent);
    return parents;
}

bool isLaunchProcess(const proc::ProcessCpu &process, const ParentTable &parents,
                     proc::ProcessId self)
{
    if (isLaunchHelperName(QString::fromStdString(process.name)))
        return true;
    // This program or one of its descendants; the walk stops at the root or after as many
    // steps as there are processes (a table read while it changed can hold a loop).
    proc::ProcessId pid = process.pid;
    for (qsizetype step = 0; pid != 0 && step <= parents.size(); ++step) {
        if (pid == self)
            return true;
        pid = parents.value(pid, 0);
    }
    return false;
}

} // namespace

bool isLaunchProcess(const proc::ProcessCpu &process,
                     const std::vector<proc::ProcessCpu> &processes, proc::ProcessId self)
{
    return isLaunchProcess(process, parentTable(processes), self);
}

RunLoad loadBetween(const std::vector<proc::ProcessCpu> &before,
                    const std::vector<proc::ProcessCpu> &after, qint64 spanMs, proc::ProcessId self)
{
    RunLoad load;
    if (spanMs <= 0 || after.empty())
        return load;
    load.measured = true;
    QHash<quint64, quint64> earlier;
    for (const proc::ProcessCpu &p : before)
        earlier.insert(identity(p), p.cpuMs);
    const ParentTable parents = parentTable(after);
    QHash<QString, quint64> byName; // processes of one program count together
    quint64 othersMs = 0;
    for (const proc::ProcessCpu &p : after) {
        const quint64 was = earlier.value(identity(p), 0);
        if (p.cpuMs <= was || isLaunchProcess(p, parents, self))
            continue;
        othersMs += p.cpuMs - was;
        byName[QString::fromStdString(p.name)] += p.cpuMs - was;
    }
    load.otherCores = double(othersMs) / double(spanMs);
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        const double cores = double(it.value()) / double(spanMs);
        if (cores > load.heaviestCores) {
            load.heaviestCores = cores;
            load.heaviest = it.key();
        }
    }
    return load;
}
