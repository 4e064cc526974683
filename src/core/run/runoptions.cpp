#include "run/runoptions.h"
#include "game/games.h"

#include <QSettings>

#include <iterator>

namespace {

// The settings keys, in the order of RunOptionKey.
constexpr QLatin1String RunOptionKeyNames[] = {
    QLatin1String("crashDialogWatch"),
    QLatin1String("noCpuSeconds"),
    QLatin1String("noResultMinutes"),
    QLatin1String("lingerSeconds"),
    QLatin1String("retries"),
    QLatin1String("launchThrough"),
    QLatin1String("environment"),
    QLatin1String("windowsCommand"),
    QLatin1String("comparisonThreshold"),
    QLatin1String("recordFrameTimes"),
    QLatin1String("frameTimesKeepGb"),
    QLatin1String("leaveOutWarmUp"),
    QLatin1String("untilSteady"),
    QLatin1String("recordSensors"),
    QLatin1String("notifyWhenDone"),
    QLatin1String("steadyThresholdPercent"),
    QLatin1String("steadyMaxRuns"),
};
static_assert(std::size(RunOptionKeyNames) == std::size_t(RunOptionKey::SteadyMaxRuns) + 1);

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

Option labelledRow(OptionType type, const QString &label, double minimum = 0, double maximum = 0,
                   OutOfRange outOfRange = OutOfRange::Default)
{
    Option option;
    option.type = type;
    option.label = label;
    option.minimum = minimum;
    option.maximum = maximum;
    option.outOfRange = outOfRange;
    return option;
}

Option runRow(RunOptionKey key, OptionType type, const QString &label, double minimum = 0,
              double maximum = 0, OutOfRange outOfRange = OutOfRange::Default)
{
    Option option = labelledRow(type, label, minimum, maximum, outOfRange);
    option.key = runOptionKeyName(key);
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
        {runRow(RunOptionKey::CrashDialogWatch, T::Bool,
                QStringLiteral(
                    QT_TRANSLATE_NOOP("Quillmark", "End a game whose crash dialog appears"))),
         RUN_FIELD(watch.crashDialogWatch, toBool)},
        {runRow(RunOptionKey::NoCpuSeconds, T::Number,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "End a game without CPU time after")),
                0, MaxWatchSeconds, nearest),
         RUN_FIELD(watch.noCpuSeconds, toInt)},
        {runRow(RunOptionKey::NoResultMinutes, T::Number,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "End a game without a result after")),
                0, MaxWatchMinutes, nearest),
         RUN_FIELD(watch.noResultMinutes, toInt)},
        {runRow(RunOptionKey::LingerSeconds, T::Number,
                QStringLiteral(
                    QT_TRANSLATE_NOOP("Quillmark", "End a game lingering after its last run")),
                0, MaxWatchSeconds, nearest),
         RUN_FIELD(watch.lingerSeconds, toInt)},
        {runRow(RunOptionKey::Retries, T::Number,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Retry a failed job")), 0,
                WatchSettings::MaxRetries, nearest),
         RUN_FIELD(watch.retries, toInt)},
        {runRow(RunOptionKey::LaunchThrough, T::Text,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Launch through"))),
         RUN_FIELD(launchThrough, toString)},
        {runRow(RunOptionKey::Environment, T::Environment,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Environment"))),
         RUN_FIELD(environment, toStringList)},
        {runRow(RunOptionKey::WindowsCommand, T::Command,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Windows programs start through"))),
         RUN_FIELD(windowsCommand, toString)},
        {runRow(RunOptionKey::ComparisonThreshold, T::Decimal,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Comparison threshold")),
                MinComparisonThreshold, MaxComparisonThreshold),
         RUN_FIELD(comparisonThreshold, toDouble)},
        {runRow(RunOptionKey::RecordFrameTimes, T::Bool,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Record frame times"))),
         RUN_FIELD(recordFrameTimes, toBool)},
        {runRow(RunOptionKey::FrameTimesKeepGb, T::Decimal,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Keep frame-time files up to")), 0,
                MaxFrameTimesKeepGb, nearest),
         RUN_FIELD(frameTimesKeepGb, toDouble)},
        {runRow(
             RunOptionKey::LeaveOutWarmUp, T::Bool,
             QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Leave out the first run as warm-up"))),
         RUN_FIELD(leaveOutWarmUp, toBool)},
        // A queue file's top level asks for steady runs by "untilSteady" (true, or the spread
        // in percent) and "maxRuns".
        {withQueueName(
             runRow(RunOptionKey::UntilSteady, T::Bool,
                    QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Repeat runs until steady"))),
             "untilSteady"),
         RUN_FIELD(steady.untilSteady, toBool)},
        {runRow(RunOptionKey::RecordSensors, T::Bool,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Record sensors"))),
         RUN_FIELD(recordSensors, toBool)},
        {runRow(RunOptionKey::NotifyWhenDone, T::Bool,
                QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Notify when the run ends"))),
         RUN_FIELD(notifyWhenDone, toBool)},
        {withQueueName(
             runRow(RunOptionKey::SteadyThresholdPercent, T::Decimal,
                    QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Steady at a spread of")),
                    MinSteadyThreshold, MaxSteadyThreshold),
             "untilSteady"),
         RUN_FIELD(steady.thresholdPercent, toDouble)},
        {withQueueName(
             runRow(RunOptionKey::SteadyMaxRuns, T::Number,
                    QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Runs until steady, at most")), 2,
                    MaxSteadyRuns),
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
    Option kind = labelledRow(OptionType::Choice,
                              QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Starts through")));
    kind.key = profileKey(folder, "LaunchKind");
    kind.choices = kinds;
    kind.defaultValue = launchKindName(defaults.kind);
    Option command =
        labelledRow(OptionType::Command, QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Command")));
    command.key = profileKey(folder, "LaunchCommand");
    command.defaultValue = defaults.command;
    Option environment = labelledRow(OptionType::Environment,
                                     QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Environment")));
    environment.key = profileKey(folder, "LaunchEnvironment");
    environment.defaultValue = QStringList();
    Option seen = labelledRow(OptionType::Number,
                              QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Seen within")), 0,
                              MaxSeenWithinSeconds);
    seen.key = profileKey(folder, "SeenWithinSeconds");
    seen.defaultValue = defaults.seenWithinSeconds;
    return {kind, command, environment, seen};
}

const Option &profileRow(GameFolder folder, LaunchProfileRow row)
{
    return launchProfileOptions(folder).at(row);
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

QLatin1String runOptionKeyName(RunOptionKey key)
{
    return RunOptionKeyNames[int(key)];
}

const Option &runOption(RunOptionKey key)
{
    const Option &option = runOptionTable().at(int(key));
    Q_ASSERT(option.key == runOptionKeyName(key));
    return option;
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
        options.launch[facts.folder] = readLaunchProfile(store, facts.folder);
    return options;
}

LaunchProfile RunOptions::launchOf(GameFolder folder) const
{
    LaunchProfile profile = launch[folder];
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
    profile.command = stored(runOption(RunOptionKey::WindowsCommand)).toString();
    profile.environment = stored(runOption(RunOptionKey::Environment)).toStringList();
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
        const LaunchProfile &profile = options.launch[facts.folder];
        if (profile.kind == LaunchKind::Windows) {
            for (const Option &option : launchProfileOptions(facts.folder))
                store.remove(option.key);
        } else {
            writeLaunchProfile(store, facts.folder, profile);
        }
    }
}
