#include "run/runoptions.h"
#include "game/games.h"

#include <QSettings>

namespace {

// A run option's row and the field of RunOptions it stands for.
struct RunOptionRow
{
    Option option;
    QVariant (*get)(const RunOptions &);
    void (*set)(RunOptions &, const QVariant &);
};

Option withQueueName(Option option, const char *queueName)
{
    option.queueName = QLatin1String(queueName);
    return option;
}

Option runRow(const char *key, OptionType type, const QString &label, double minimum = 0,
              double maximum = 0, OutOfRange outOfRange = OutOfRange::Default)
{
    Option option;
    option.key = QLatin1String(key);
    option.type = type;
    option.label = label;
    option.minimum = minimum;
    option.maximum = maximum;
    option.outOfRange = outOfRange;
    return option;
}

// Each field's getter and setter, spelled once.
#define RUN_FIELD(field, convert)                                                                  \
    [](const RunOptions &o) { return QVariant::fromValue(o.field); },                              \
        [](RunOptions &o, const QVariant &v) { o.field = v.convert(); }

QList<RunOptionRow> makeRunOptionRows()
{
    using T = OptionType;
    const auto nearest = OutOfRange::Nearest;
    QList<RunOptionRow> rows{
        {runRow("crashDialogWatch", T::Bool,
                QStringLiteral("End a game whose crash dialog appears")),
         RUN_FIELD(watch.crashDialogWatch, toBool)},
        {runRow("noCpuSeconds", T::Number, QStringLiteral("End a game without CPU time after"), 0,
                MaxWatchSeconds, nearest),
         RUN_FIELD(watch.noCpuSeconds, toInt)},
        {runRow("noResultMinutes", T::Number, QStringLiteral("End a game without a result after"),
                0, MaxWatchMinutes, nearest),
         RUN_FIELD(watch.noResultMinutes, toInt)},
        {runRow("lingerSeconds", T::Number,
                QStringLiteral("End a game lingering after its last run"), 0, MaxWatchSeconds,
                nearest),
         RUN_FIELD(watch.lingerSeconds, toInt)},
        {runRow("retries", T::Number, QStringLiteral("Retry a failed job"), 0,
                WatchSettings::MaxRetries, nearest),
         RUN_FIELD(watch.retries, toInt)},
        {runRow("launchThrough", T::Text, QStringLiteral("Launch through")),
         RUN_FIELD(launchThrough, toString)},
        {runRow("environment", T::Environment, QStringLiteral("Environment")),
         RUN_FIELD(environment, toStringList)},
        {runRow("windowsCommand", T::Command, QStringLiteral("Windows programs start through")),
         RUN_FIELD(windowsCommand, toString)},
        {runRow("comparisonThreshold", T::Decimal, QStringLiteral("Comparison threshold"),
                MinComparisonThreshold, MaxComparisonThreshold),
         RUN_FIELD(comparisonThreshold, toDouble)},
        {runRow("recordFrameTimes", T::Bool, QStringLiteral("Record frame times")),
         RUN_FIELD(recordFrameTimes, toBool)},
        {runRow("frameTimesKeepGb", T::Decimal, QStringLiteral("Keep frame-time files up to"), 0,
                MaxFrameTimesKeepGb, nearest),
         RUN_FIELD(frameTimesKeepGb, toDouble)},
        {runRow("leaveOutWarmUp", T::Bool, QStringLiteral("Leave out the first run as warm-up")),
         RUN_FIELD(leaveOutWarmUp, toBool)},
        // A queue file's top level asks for steady runs by "untilSteady" (true, or the spread
        // in percent) and "maxRuns".
        {withQueueName(runRow("untilSteady", T::Bool, QStringLiteral("Repeat runs until steady")),
                       "untilSteady"),
         RUN_FIELD(steady.untilSteady, toBool)},
        {runRow("recordSensors", T::Bool, QStringLiteral("Record sensors")),
         RUN_FIELD(recordSensors, toBool)},
        {runRow("notifyWhenDone", T::Bool, QStringLiteral("Notify when the run ends")),
         RUN_FIELD(notifyWhenDone, toBool)},
        {withQueueName(runRow("steadyThresholdPercent", T::Decimal,
                              QStringLiteral("Steady at a spread of"), MinSteadyThreshold,
                              MaxSteadyThreshold),
                       "untilSteady"),
         RUN_FIELD(steady.thresholdPercent, toDouble)},
        {withQueueName(runRow("steadyMaxRuns", T::Number,
                              QStringLiteral("Runs until steady, at most"), 2, MaxSteadyRuns),
                       "maxRuns"),
         RUN_FIELD(steady.maxRuns, toInt)},
    };
    const RunOptions defaults;
    for (RunOptionRow &row : rows)
        row.option.defaultValue = row.get(defaults);
    return rows;
}

#undef RUN_FIELD

const QList<RunOptionRow> &runOptionRows()
{
    static const QList<RunOptionRow> rows = makeRunOptionRows();
    return rows;
}

QString profileKey(GameFolder folder, const char *name)
{
    return factsOf(folder).settingsPrefix + QLatin1String(name);
}

QList<Option> makeLaunchProfileOptions(GameFolder folder)
{
    const LaunchProfile defaults;
    QStringList kinds;
    for (LaunchKind kind : {LaunchKind::Windows, LaunchKind::Proton, LaunchKind::Steam,
                            LaunchKind::Wine, LaunchKind::Umu})
        kinds << launchKindName(kind);
    Option kind = runRow("", OptionType::Choice, QStringLiteral("Starts through"));
    kind.key = profileKey(folder, "LaunchKind");
    kind.choices = kinds;
    kind.defaultValue = launchKindName(defaults.kind);
    Option command = runRow("", OptionType::Command, QStringLiteral("Command"));
    command.key = profileKey(folder, "LaunchCommand");
    command.defaultValue = defaults.command;
    Option environment = runRow("", OptionType::Environment, QStringLiteral("Environment"));
    environment.key = profileKey(folder, "LaunchEnvironment");
    environment.defaultValue = QStringList();
    Option seen =
        runRow("", OptionType::Number, QStringLiteral("Seen within"), 0, MaxSeenWithinSeconds);
    seen.key = profileKey(folder, "SeenWithinSeconds");
    seen.defaultValue = defaults.seenWithinSeconds;
    return {kind, command, environment, seen};
}

const Option &profileRow(GameFolder folder, LaunchProfileRow row)
{
    return launchProfileOptions(folder).at(row);
}

const Option &runRowOf(const char *key)
{
    return *runOption(QLatin1String(key));
}

} // namespace

const QList<Option> &runOptionTable()
{
    static const QList<Option> options = [] {
        QList<Option> table;
        for (const RunOptionRow &row : runOptionRows())
            table << row.option;
        return table;
    }();
    return options;
}

const Option *runOption(const QString &key)
{
    for (const Option &option : runOptionTable()) {
        if (option.key == key)
            return &option;
    }
    return nullptr;
}

const QList<Option> &launchProfileOptions(GameFolder folder)
{
    static const QList<Option> rows[] = {makeLaunchProfileOptions(GameFolder::Crysis),
                                         makeLaunchProfileOptions(GameFolder::Warhead)};
    return rows[folderIndex(folder)];
}

QList<Option> everyStoredOption()
{
    QList<Option> all = formOptions();
    all += runOptionTable();
    for (const FolderFacts &facts : GameFolders)
        all += launchProfileOptions(facts.folder);
    return all;
}

QString badEnvironmentLine(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (!isEnvironmentLine(line))
            return line;
    }
    return QString();
}

QString storedBadEnvironmentLine(const QSettings &store)
{
    QStringList lines = store.value(QStringLiteral("environment")).toStringList();
    for (const FolderFacts &facts : GameFolders)
        lines << store.value(profileRow(facts.folder, LaunchEnvironmentRow).key).toStringList();
    return badEnvironmentLine(lines);
}

QStringList environmentNames(const QStringList &lines)
{
    QStringList names;
    for (const QString &line : lines) {
        if (isEnvironmentLine(line))
            names << line.left(line.indexOf(QLatin1Char('=')));
    }
    return names;
}

RunOptions readRunOptions(const QSettings &store)
{
    RunOptions options;
    for (const RunOptionRow &row : runOptionRows())
        row.set(options, valueOrDefault(row.option, store.value(row.option.key)));
    for (const FolderFacts &facts : GameFolders)
        options.launch[folderIndex(facts.folder)] = readLaunchProfile(store, facts.folder);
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

LaunchProfile readLaunchProfile(const QSettings &store, GameFolder folder)
{
    LaunchProfile profile;
    const auto stored = [&store](const Option &option) {
        return valueOrDefault(option, store.value(option.key));
    };
    profile.command = stored(runRowOf("windowsCommand")).toString();
    profile.environment = stored(runRowOf("environment")).toStringList();
    if (!store.contains(profileRow(folder, LaunchKindRow).key))
        return profile;
    profile.kind =
        launchKindFromName(store.value(profileRow(folder, LaunchKindRow).key).toString());
    const QVariant command = acceptedValue(profileRow(folder, LaunchCommandRow),
                                           store.value(profileRow(folder, LaunchCommandRow).key));
    if (command.isValid())
        profile.command = command.toString();
    profile.environment = stored(profileRow(folder, LaunchEnvironmentRow)).toStringList();
    profile.seenWithinSeconds = stored(profileRow(folder, SeenWithinRow)).toInt();
    return profile;
}

void writeLaunchProfile(QSettings &store, GameFolder folder, const LaunchProfile &profile)
{
    store.setValue(profileRow(folder, LaunchKindRow).key, launchKindName(profile.kind));
    store.setValue(profileRow(folder, LaunchCommandRow).key, profile.command);
    store.setValue(profileRow(folder, LaunchEnvironmentRow).key, profile.environment);
    store.setValue(profileRow(folder, SeenWithinRow).key, profile.seenWithinSeconds);
}

void writeRunOptions(QSettings &store, const RunOptions &options)
{
    for (const RunOptionRow &row : runOptionRows())
        store.setValue(row.option.key, row.get(options));
    // A profile of the kind "Windows command" stays unstored, so that it follows the Windows
    // command and environment.
    for (const FolderFacts &facts : GameFolders) {
        const LaunchProfile &profile = options.launch[folderIndex(facts.folder)];
        if (profile.kind == LaunchKind::Windows) {
            for (const Option &option : launchProfileOptions(facts.folder))
                store.remove(option.key);
        } else {
            writeLaunchProfile(store, facts.folder, profile);
        }
    }
}
