#include "run/runoptions.h"

#include <QSettings>

namespace {

int intValue(const QSettings &store, const QString &key, int fallback)
{
    bool ok = false;
    const int value = store.value(key, fallback).toInt(&ok);
    return ok ? value : fallback;
}

double thresholdValue(const QSettings &store, double fallback)
{
    bool ok = false;
    const double value = store.value(QStringLiteral("comparisonThreshold"), fallback).toDouble(&ok);
    return ok && value >= MinComparisonThreshold && value <= MaxComparisonThreshold ? value
                                                                                    : fallback;
}

bool goodEnvironmentLine(const QString &line)
{
    const int equals = line.indexOf(QLatin1Char('='));
    return equals > 0 && !line.left(equals).trimmed().isEmpty();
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
    const QVariant crashWatch = store.value(QStringLiteral("crashDialogWatch"));
    options.watch.crashDialogWatch =
        crashWatch.canConvert<bool>() ? crashWatch.toBool() : defaults.watch.crashDialogWatch;
    options.watch.noCpuSeconds =
        intValue(store, QStringLiteral("noCpuSeconds"), defaults.watch.noCpuSeconds);
    options.watch.noResultMinutes =
        intValue(store, QStringLiteral("noResultMinutes"), defaults.watch.noResultMinutes);
    options.watch.lingerSeconds =
        intValue(store, QStringLiteral("lingerSeconds"), defaults.watch.lingerSeconds);
    options.watch.retries = intValue(store, QStringLiteral("retries"), defaults.watch.retries);
    options.watch = options.watch.normalized();
    options.launchThrough = store.value(QStringLiteral("launchThrough")).toString();
    const QStringList environment = store.value(QStringLiteral("environment")).toStringList();
    for (const QString &line : environment) {
        if (goodEnvironmentLine(line))
            options.environment << line;
    }
    const QString windowsCommand = store.value(QStringLiteral("windowsCommand")).toString();
    options.windowsCommand =
        windowsCommand.trimmed().isEmpty() ? defaults.windowsCommand : windowsCommand;
    options.comparisonThreshold = thresholdValue(store, defaults.comparisonThreshold);
    const QVariant recordFrameTimes = store.value(QStringLiteral("recordFrameTimes"));
    options.recordFrameTimes =
        recordFrameTimes.canConvert<bool>() ? recordFrameTimes.toBool() : defaults.recordFrameTimes;
    const QVariant leaveOutWarmUp = store.value(QStringLiteral("leaveOutWarmUp"));
    options.leaveOutWarmUp =
        leaveOutWarmUp.canConvert<bool>() ? leaveOutWarmUp.toBool() : defaults.leaveOutWarmUp;
    return options;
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
}
