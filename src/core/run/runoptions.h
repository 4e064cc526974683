#pragma once

#include "game/games.h"
#include "os/launchprofile.h"
#include "queue/optiontable.h"
#include "results/comparison.h"
#include "results/steadiness.h"
#include "run/watchdog.h"

#include <QString>
#include <QStringList>

class QSettings;

// How a run treats its games beyond the job's own settings: the watch and its retries, and
// the launch environment around the game's command line. Stored in the settings store after
// the window's own keys; the window's "Run options..." dialog edits them and the headless
// runner reads them from the same store.
struct RunOptions
{
    WatchSettings watch;
    QString launchThrough;                           // a command line put in front of the game's
    QStringList environment;                         // NAME=value lines added to its environment
    QString windowsCommand = QStringLiteral("wine"); // what starts "MZ" executables on Linux
    // How far, in percent, a job's mean frame rate must move from its earlier run's before
    // it counts as faster or slower.
    double comparisonThreshold = DefaultThresholdPercent;
    // Linux: the game presents through the frame-time layer, and each job gets frame-time
    // figures per run.
    bool recordFrameTimes = false;
    // The most the frame-time files kept beside the results history may take, in GB: the
    // oldest go first. 0 keeps them all.
    double frameTimesKeepGb = 0;
    // A job of two or more runs leaves its first out of the mean, the statistics, the
    // comparison and the job's frame-time figures: the game's caches warm up in it.
    bool leaveOutWarmUp = false;
    // A job runs on past its own run count, up to the rule's maximum, until the spread of its
    // runs is at or under the rule's threshold; the threshold also judges every finished job.
    SteadyRule steady;
    // Each run's temperatures, clocks, power and load are read once a tick beside the game.
    bool recordSensors = true;
    // When the run ends, the desktop says so (a notification), where the desktop can.
    bool notifyWhenDone = true;
    // How each game folder starts (Crysis Warhead's for both of its executables). A game
    // without a stored profile starts through the Windows command and environment above.
    PerFolder<LaunchProfile> launch;

    // The profile of a game folder; one of the kind "Windows command" follows the command
    // and environment above, whatever it held when it was made.
    LaunchProfile launchOf(GameFolder folder) const;
    // The same for a game, by its folder.
    LaunchProfile launchFor(Game game) const { return launchOf(folderOf(game)); }
};

// The longest waits of the watch, for its seconds and its minutes.
constexpr int MaxWatchSeconds = 24 * 3600;
constexpr int MaxWatchMinutes = 24 * 60;

// The largest limit of the frame-time files kept, in GB.
constexpr double MaxFrameTimesKeepGb = 100000;

// The range of the comparison threshold, in percent.
constexpr double MinComparisonThreshold = 0.1;
constexpr double MaxComparisonThreshold = 50.0;

// The first of the environment lines that is not NAME=value with a name that is not blank;
// empty when every line is good.
QString badEnvironmentLine(const QStringList &lines);

// The first bad line (see badEnvironmentLine) of the environments the store holds, the run's
// and each game's launch profile's; null when every line is good. readRunOptions() leaves
// such lines out, so a program that runs without the dialog refuses to run with them.
QString storedBadEnvironmentLine(const QSettings &store);

// The names of NAME=value lines, in their order.
QStringList environmentNames(const QStringList &lines);

// The run options' rows of the option table, in the order the store holds them; each stands
// for one field of RunOptions, whose own value is its default.
const QList<Option> &runOptionTable();
// The run options, one for each row of runOptionTable() and in its order. Each names its
// settings key through runOptionKeyName(), so a misspelt key does not compile.
enum class RunOptionKey
{
    CrashDialogWatch,
    NoCpuSeconds,
    NoResultMinutes,
    LingerSeconds,
    Retries,
    LaunchThrough,
    Environment,
    WindowsCommand,
    ComparisonThreshold,
    RecordFrameTimes,
    FrameTimesKeepGb,
    LeaveOutWarmUp,
    UntilSteady,
    RecordSensors,
    NotifyWhenDone,
    SteadyThresholdPercent,
    SteadyMaxRuns,
};

// The settings key of a run option.
QLatin1String runOptionKeyName(RunOptionKey key);

// The row of a run option.
const Option &runOption(RunOptionKey key);
// The rows of a game folder's launch profile: <prefix>LaunchKind, <prefix>LaunchCommand,
// <prefix>LaunchEnvironment and <prefix>SeenWithinSeconds, the prefix "crysis" or
// "crysisWarhead".
const QList<Option> &launchProfileOptions(GameFolder folder);
// The places of those four rows in that list.
enum LaunchProfileRow
{
    LaunchKindRow,
    LaunchCommandRow,
    LaunchEnvironmentRow,
    SeenWithinRow,
};
// Every stored option: the form's, the run's and both launch profiles'.
QList<Option> everyStoredOption();

// The stored options; a missing or unusable value gives its default (or, for the watch's
// times and retries, the nearest end of their range), and unusable environment lines are
// left out.
RunOptions readRunOptions(const QSettings &store);
void writeRunOptions(QSettings &store, const RunOptions &options);

// One game folder's launch profile in the store, by its rows (launchProfileOptions()).
// Without a stored kind the profile is the Windows command and environment lines of the store.
LaunchProfile readLaunchProfile(const QSettings &store, GameFolder folder);
void writeLaunchProfile(QSettings &store, GameFolder folder, const LaunchProfile &profile);

// The longest time a profile may allow until the game is seen, in seconds.
constexpr int MaxSeenWithinSeconds = 3600;
