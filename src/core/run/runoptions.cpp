#include "run/runoptions.h"
#include "game/games.h"

#include <algorithm>

#include <QSettings>

namespace {

int intValue(const QSettings &store, const QString &key, int fallback)
{
    bool ok = false;
    const int value = store.value(key, fallback).toInt(&ok);
    return ok ? value : fallback;
}

// A stored switch; the fallback where none is stored or the value is no switch.
bool boolValue(const QSettings &store, const QString &key, bool fallback)
{
    const QVariant value = store.value(key);
    return value.canConvert<bool>() ? value.toBool() : fallback;
}

double thresholdValue(const QSettings &store, double fallback)
{
    bool ok = false;
    const double value = store.value(QStringLiteral("comparisonThreshold"), fallback).toDouble(&ok);
    return ok && value >= MinComparisonThreshold && value <= MaxComparisonThreshold ? value
                                                                                    : fallback;
}

// NAME=value, the name without blanks: " SPACED=1" would reach the game as the variable
// " SPACED", which nothing reads.
bool goodEnvironmentLine(const QString &line)
{
    const int equals = line.indexOf(QLatin1Char('='));
    const QStringView name = QStringView(line).left(std::max(equals, 0));
    return equals > 0 &&
           std::none_of(name.begin(), name.end(), [](QChar c) { return c.isSpace(); });
}

QString profileKey(int game, const char *name)
{
    return (folderOf(game) == GameFolder::Crysis ? QStringLiteral("crysis")
                                                 : QStringLiteral("crysisWarhead")) +
           QLatin1String(name);
}

QStringList goodEnvironmentLines(const QStringList &lines)
{
    QStringList good;
    for (const QString &line : lines) {
        if (goodEnvironmentLine(line))
            good << line;
    }
    return good;
}

} // namespace

QString badEnvironmentLine(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (!goodEnvironmentLine(line))
            return line;
    }
    return QString();
}

QString storedBadEnvironmentLine(const QSettings &store)
{
    QStringList lines = store.value(QStringLiteral("environment")).toStringList();
    for (int game : {0, 1})
        lines << store.value(profileKey(game, "LaunchEnvironment")).toStringList();
    return badEnvironmentLine(lines);
}

QStringList environmentNames(const QStringList &lines)
{
    QStringList names;
    for (const QString &line : lines) {
        if (goodEnvironmentLine(line))
            names << line.left(line.indexOf(QLatin1Char('=')));
    }
    return names;
}

RunOptions readRunOptions(const QSettings &store)
{
    const RunOptions defaults;
    RunOptions options;
    options.watch.crashDialogWatch =
        boolValue(store, QStringLiteral("crashDialogWatch"), defaults.watch.crashDialogWatch);
    options.watch.noCpuSeconds =
        intValue(store, QStringLiteral("noCpuSeconds"), defaults.watch.noCpuSeconds);
    options.watch.noResultMinutes =
        intValue(store, QStringLiteral("noResultMinutes"), defaults.watch.noResultMinutes);
    options.watch.lingerSeconds =
        intValue(store, QStringLiteral("lingerSeconds"), defaults.watch.lingerSeconds);
    options.watch.retries = intValue(store, QStringLiteral("retries"), defaults.watch.retries);
    options.watch = options.watch.normalized();
    options.launchThrough = store.value(QStringLiteral("launchThrough")).toString();
    options.environment =
        goodEnvironmentLines(store.value(QStringLiteral("environment")).toStringList());
    const QString windowsCommand = store.value(QStringLiteral("windowsCommand")).toString();
    options.windowsCommand =
        windowsCommand.trimmed().isEmpty() ? defaults.windowsCommand : windowsCommand;
    options.comparisonThreshold = thresholdValue(store, defaults.comparisonThreshold);
    options.recordFrameTimes =
        boolValue(store, QStringLiteral("recordFrameTimes"), defaults.recordFrameTimes);
    options.leaveOutWarmUp =
        boolValue(store, QStringLiteral("leaveOutWarmUp"), defaults.leaveOutWarmUp);
    options.steady.untilSteady =
        boolValue(store, QStringLiteral("untilSteady"), defaults.steady.untilSteady);
    options.recordSensors =
        boolValue(store, QStringLiteral("recordSensors"), defaults.recordSensors);
    options.notifyWhenDone =
        boolValue(store, QStringLiteral("notifyWhenDone"), defaults.notifyWhenDone);
    bool ok = false;
    const double spread = store.value(QStringLiteral("steadyThresholdPercent")).toDouble(&ok);
    if (ok && spread >= MinSteadyThreshold && spread <= MaxSteadyThreshold)
        options.steady.thresholdPercent = spread;
    const int maxRuns = intValue(store, QStringLiteral("steadyMaxRuns"), defaults.steady.maxRuns);
    if (maxRuns >= 2 && maxRuns <= MaxSteadyRuns)
        options.steady.maxRuns = maxRuns;
    for (int game : {0, 1})
        options.launch[game] = readLaunchProfile(store, game);
    return options;
}

LaunchProfile RunOptions::launchOf(GameFolder folder) const
{
    LaunchProfile profile = launch[folderIndex(folder)];
    if (profile.kind == LaunchKind::Windows) {
        profile.command = windowsCommand;
        profile.environment = environment;
    }
    return profile;
}

LaunchProfile readLaunchProfile(const QSettings &store, int game)
{
    LaunchProfile profile;
    const QString windowsCommand = store.value(QStringLiteral("windowsCommand")).toString();
    if (!windowsCommand.trimmed().isEmpty())
        profile.command = windowsCommand;
    profile.environment =
        goodEnvironmentLines(store.value(QStringLiteral("environment")).toStringList());
    if (!store.contains(profileKey(game, "LaunchKind")))
        return profile;
    profile.kind = launchKindFromName(store.value(profileKey(game, "LaunchKind")).toString());
    const QString command = store.value(profileKey(game, "LaunchCommand")).toString();
    if (!command.trimmed().isEmpty())
        profile.command = command;
    profile.environment =
        goodEnvironmentLines(store.value(profileKey(game, "LaunchEnvironment")).toStringList());
    const int seconds = intValue(store, profileKey(game, "SeenWithinSeconds"), 0);
    profile.seenWithinSeconds = seconds >= 0 && seconds <= MaxSeenWithinSeconds ? seconds : 0;
    return profile;
}

void writeLaunchProfile(QSettings &store, int game, const LaunchProfile &profile)
{
    store.setValue(profileKey(game, "LaunchKind"), launchKindName(profile.kind));
    store.setValue(profileKey(game, "LaunchCommand"), profile.command);
    store.setValue(profileKey(game, "LaunchEnvironment"), profile.environment);
    store.setValue(profileKey(game, "SeenWithinSeconds"), profile.seenWithinSeconds);
}

void writeRunOptions(QSettings &store, const RunOptions &options)
{
    store.setValue(QStringLiteral("crashDialogWatch"), options.watch.crashDialogWatch);
    store.setValue(QStringLiteral("noCpuSeconds"), options.watch.noCpuSeconds);
    store.setValue(QStringLiteral("noResultMinutes"), options.watch.noResultMinutes);
    store.setValue(QStringLiteral("lingerSeconds"), options.watch.lingerSeconds);
    store.setValue(QStringLiteral("retries"), options.watch.retries);
    store.setValue(QStringLiteral("launchThrough"), options.launchThrough);
    store.setValue(QStringLiteral("environment"), options.environment);
    store.setValue(QStringLiteral("windowsCommand"), options.windowsCommand);
    store.setValue(QStringLiteral("comparisonThreshold"), options.comparisonThreshold);
    store.setValue(QStringLiteral("recordFrameTimes"), options.recordFrameTimes);
    store.setValue(QStringLiteral("leaveOutWarmUp"), options.leaveOutWarmUp);
    store.setValue(QStringLiteral("untilSteady"), options.steady.untilSteady);
    store.setValue(QStringLiteral("recordSensors"), options.recordSensors);
    store.setValue(QStringLiteral("notifyWhenDone"), options.notifyWhenDone);
    store.setValue(QStringLiteral("steadyThresholdPercent"), options.steady.thresholdPercent);
    store.setValue(QStringLiteral("steadyMaxRuns"), options.steady.maxRuns);
    // A profile of the kind "Windows command" stays unstored, so that it follows the Windows
    // command and environment.
    for (int game : {0, 1}) {
        if (options.launch[game].kind == LaunchKind::Windows) {
            for (const char *name :
                 {"LaunchKind", "LaunchCommand", "LaunchEnvironment", "SeenWithinSeconds"})
                store.remove(profileKey(game, name));
        } else {
            writeLaunchProfile(store, game, options.launch[game]);
        }
    }
}
