#include "batchoptions.h"

#include "report/htmltext.h"

#include "queue/steadyrule.h"

#include <QCommandLineParser>

#include <cmath>
#include <functional>
#include <optional>

#include <algorithm>

namespace {

// Whether a character may stand in a machine's name. Controls, line and paragraph separators
// and the direction marks and overrides are refused: a name with U+202E reads backwards, and
// turns the text after it around where the name is shown.
bool isNameCharacter(QChar c)
{
    return !isDirectionControl(c) && c.category() != QChar::Other_Control &&
           c.category() != QChar::Separator_Line && c.category() != QChar::Separator_Paragraph;
}

const QString Usage =
    QStringLiteral("Usage: quillmark-batch [--json FILE] [--csv FILE] [--chart FILE.svg|FILE.png]\n"
                   "                       [--report FILE.html] [--sensors FILE.csv]\n"
                   "                       [--machine-name NAME]\n"
                   "                       [--baseline HISTORY.csv] [--fail-on-slower PERCENT]\n"
                   "                       [--launch-wait SECONDS] [--max-jobs N] [--resume]\n"
                   "                       [--leave-out-warm-up] [--until-steady[=PERCENT]]\n"
                   "                       [--max-runs N] [--rounds N] [--dry-run]\n"
                   "                       [--frame-times DIR [--frame-times-format FORMAT]]\n"
                   "                       [--add-frame-times CAPTURE ...]\n"
                   "                       [--help] QUEUE.json\n"
                   "       quillmark-batch --find-games [--save] [--json FILE]\n"
                   "       quillmark-batch --report FILE.html --history FILE|FOLDER ...\n"
                   "       quillmark-batch --read-frame-times CAPTURE... [--json FILE]\n");

} // namespace

QString batchHelpText()
{
    return Usage + QStringLiteral(R"(
Runs the benchmark jobs of a queue file, one after the other, without a window: the same
preparation, launch, watch and results as Quillmark's "Begin Benchmark". Every ended job is
recorded in the results history.

The queue file is JSON: {"crysisPath": DIR, "crysisWarheadPath": DIR, "untilSteady": true
or PERCENT, "maxRuns": N, "rounds": N, "jobs": [{...}, ...]}.
A job's keys are the settings keys of Quillmark's option boxes (game, timedemo,
sys_spec_global, sys_spec_Texture ..., r_width, r_height, resolution, antialias, dxlevel,
vsync, demoloops, timeofday, customcvars, screenshotNo, screenshotEveryX, screenshotOnX,
screenshotFrameX); a value is a stored value or a box's text ("VeryHigh", "DX 9", "4x").
A key left out keeps the value of the job before (the first job: Quillmark's stored
settings); a list of values makes one job per combination, the last key changing fastest.
A job may start its game another way: "startsWith" names one of the ways --find-games
lists for its installation, "variantEnvironment" gives NAME=value lines (a list of such
lists makes one job per set) and "variantWrapper" a command in front ("gamemoderun"). The
variant keys change fastest, so the variants of one setting run back to back and are
compared side by side. "rounds" (or --rounds) runs the whole list N times in turn.
The jobs are counted first: a file that would make more than --max-jobs is refused with its
count and the keys whose lists multiply to it.

Options:
  --json FILE            write this run's results as JSON
  --csv FILE             write this run's results as CSV
  --chart FILE           write the results chart: SVG for a .svg name, else PNG (no
                         display needed)
  --report FILE.html     write a report to share: one self-contained web page with the
                         machine, the launch set-up, the results, their charts and the
                         queue file that runs the same jobs again
  --history FILE|FOLDER  with --report and no queue file: a lab report that puts the
                         machines of these results histories side by side (a folder:
                         every results.csv below it); give it once per history
  --frame-times DIR      write each job's frames into DIR as --frame-times-format gives:
                         mangohud (the default) one MangoHud log per run, as
                         FlightlessSomething and mangoplot take it; presentmon one CSV per
                         run in PresentMon 1.x's columns, as CapFrameX reads it; capframex
                         one CapFrameX JSON capture per job with its runs
  --frame-times-format mangohud|presentmon|capframex
  --add-frame-times FILE with --report: show this capture (MangoHud log, PresentMon CSV,
                         CapFrameX JSON or Quillmark's frame-time export) beside the
                         report's own runs; give it once per capture
  --read-frame-times FILE ...
                         read these captures (every MangoHud log version, PresentMon 1.x
                         to 2.x CSVs, CapFrameX captures, Quillmark's export) and print
                         per run its frames, duration, mean FPS and lows, Quillmark's and as
                         MangoHud, FlightlessSomething and CapFrameX define theirs; with
                         --json FILE write them as JSON too; run nothing
  --sensors FILE.csv     write the sensors' readings of every run, one line a second
                         (job, run, seconds, then one column per sensor)
  --machine-name NAME    record NAME as this machine's name in the results history, so a
                         lab report tells machines of the same make apart (a lab's
                         Ansible role gives each host its inventory name)
  --baseline FILE        compare with the records of this results history (another
                         machine's, an older copy) instead of this machine's own
  --fail-on-slower PERCENT
                         exit with 3 when a job is slower than its earlier run by more
                         than PERCENT, with the verdict "slower"
  --launch-wait SECONDS  wait this long for a game started directly (default 30)
  --max-jobs N           refuse a queue file that would make more than N jobs (default
                         10000)
  --resume               continue a run of this queue file that ended early, from its
                         journal: finished jobs are not run again but shown as they were
  --leave-out-warm-up    leave each job's first run out of its mean, statistics,
                         comparison and frame-time figures when it has two or more runs
                         (as the run option "Leave out the first run as warm-up" does)
  --until-steady[=PERCENT]
                         run each job on past its run count until the spread of its runs
                         (standard deviation over mean of their average FPS) is at or under
                         PERCENT (default 3), and at most --max-runs runs; the game is then
                         ended, the job finished "steady after N runs" (as the run option
                         "Repeat runs until steady" does; the queue file's "untilSteady"
                         says the same)
  --max-runs N           the most runs a job runs until steady gets (default 10, 2 to 100)
  --rounds N             run the queue file's whole list of jobs N times in turn (A B A B),
                         so drift and heat fall on every variant alike; over its "rounds"
  --dry-run              print each game's folder and the program that would start, the
                         jobs and the configuration each would write; run nothing
  --find-games           list the installations of both games that Steam (with Proton),
                         Lutris, Heroic and Wine prefixes hold (on Windows: Steam, GOG, the
                         EA app and Origin, retail copies and their folders), how each
                         starts, and the candidates turned down with the reason; run
                         nothing. With --json, write the list as JSON too
  --save                 with --find-games: store the folder and launch profile of each game
                         found exactly once, as Quillmark's "Find games..." does
  --help                 show this text

On a terminal one progress line is rewritten; otherwise each step is a line of its own.
Ctrl+C or SIGTERM aborts the running job as "Abort" does in the window.

While it runs, the queue with every job's status and results is kept in a journal in
Quillmark's data folder, one per queue file; a run that ends (finished or aborted) removes
it. After a power cut or a killed run, --resume continues from it; a journal of a queue file
that has changed since is refused. A run without --resume starts fresh and keeps a journal
it finds under another name.

Every finished job is compared with its earlier run: the most recent finished record of
the results history with the same settings on the same processor and graphics adapter
(with --baseline: on any machine). The table shows its mean ("Before FPS"), the change of
the mean and the verdict: "faster" or "slower" when the runs' ranges do not overlap and the
means differ by more than the comparison threshold of the run options (default 2 %),
otherwise "same within noise".

Exit status: 0 every job finished, 1 a job failed (or a result file could not be written),
2 a bad queue file, option or --baseline file, or nothing to resume (nothing run), 3 a job slower than
--fail-on-slower allows (even when another job failed), 130 interrupted.
)");
}

namespace {

// --until-steady takes its value only after '=', which the parser cannot say: it is read
// here, and the other arguments are left in *rest. False, with options->error, on a bad
// value.
bool readUntilSteady(const QStringList &arguments, BatchOptions *options, QStringList *rest)
{
    for (const QString &argument : arguments) {
        const QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
                             : argument.startsWith(QLatin1Char('-'))  ? argument.mid(1)
                                                                      : QString();
        if (name == QLatin1String("until-steady")) {
            options->untilSteady = true;
        } else if (name.startsWith(QLatin1String("until-steady="))) {
            bool ok = false;
            options->untilSteady = true;
            options->steadyPercent = name.mid(13).toDouble(&ok);
            if (!ok || options->steadyPercent < MinSteadyThreshold ||
                options->steadyPercent > MaxSteadyThreshold) {
                options->error =
                    QStringLiteral("--until-steady takes a spread in percent, %1 to %2")
                        .arg(MinSteadyThreshold)
                        .arg(MaxSteadyThreshold);
                return false;
            }
        } else {
            *rest << argument;
        }
    }
    return true;
}

QCommandLineOption valued(const char *name, const char *value)
{
    return QCommandLineOption(QLatin1String(name), QString(), QLatin1String(value));
}

// The options that take a number: their range, where the value goes, and what a bad one is
// told.
struct NumberOption
{
    const char *name;
    const char *value;
    double least;
    double most;
    QString error;
    std::function<void(BatchOptions &, double)> store;
};

QList<NumberOption> numberOptions()
{
    return {
        {"fail-on-slower", "PERCENT", 0, 100,
         QStringLiteral("--fail-on-slower takes a percentage, 0 to 100"),
         [](BatchOptions &o, double v) { o.failOnSlower = v; }},
        {"launch-wait", "SECONDS", 0, 3600,
         QStringLiteral("--launch-wait takes a number of seconds, 0 to 3600"),
         [](BatchOptions &o, double v) { o.launchWaitSeconds = int(v); }},
        {"max-jobs", "N", 1, 1e18, QStringLiteral("--max-jobs takes a number of jobs, 1 or more"),
         [](BatchOptions &o, double v) { o.maxJobs = quint64(v); }},
        {"max-runs", "N", 2, MaxSteadyRuns,
         QStringLiteral("--max-runs takes a number of runs, 2 to %1").arg(MaxSteadyRuns),
         [](BatchOptions &o, double v) { o.maxRuns = int(v); }},
        {"rounds", "N", 1, MaxQueueRounds,
         QStringLiteral("--rounds takes a number of rounds, 1 to %1").arg(MaxQueueRounds),
         [](BatchOptions &o, double v) { o.rounds = int(v); }},
        {"tick-ms", "MS", 1, 1e9, QStringLiteral("--tick-ms takes a number of milliseconds"),
         [](BatchOptions &o, double v) { o.tickMs = int(v); }},
    };
}

// A number option's value; none when it is no number of its kind (a whole one, but for
// --fail-on-slower) within its range.
std::optional<double> numberValue(const NumberOption &option, const QString &text)
{
    bool ok = false;
    const bool fraction = qstrcmp(option.name, "fail-on-slower") == 0;
    const double value = fraction ? text.toDouble(&ok) : double(text.toLongLong(&ok));
    if (!ok || !std::isfinite(value) || value < option.least || value > option.most)
        return std::nullopt;
    return value;
}

bool readNumbers(const QCommandLineParser &parser, BatchOptions *options)
{
    for (const NumberOption &option : numberOptions()) {
        const QString name = QLatin1String(option.name);
        if (!parser.isSet(name))
            continue;
        const std::optional<double> value = numberValue(option, parser.value(name));
        if (!value) {
            options->error = option.error;
            return false;
        }
        option.store(*options, *value);
    }
    return true;
}

bool readMachineName(const QCommandLineParser &parser, BatchOptions *options)
{
    options->machineName = parser.value(QStringLiteral("machine-name")).trimmed();
    const QString &name = options->machineName;
    if (parser.isSet(QStringLiteral("machine-name")) &&
        (name.isEmpty() || name.size() > 200 ||
         std::any_of(name.cbegin(), name.cend(), [](QChar c) { return !isNameCharacter(c); }))) {
        options->error = QStringLiteral("--machine-name takes a name of one line, 1 to 200 "
                                        "characters, without control characters or direction "
                                        "marks");
        return false;
    }
    return true;
}

bool readFrameTimeOptions(const QCommandLineParser &parser, BatchOptions *options)
{
    options->frameTimesDir = parser.value(QStringLiteral("frame-times"));
    options->addFrameTimes = parser.values(QStringLiteral("add-frame-times"));
    if (parser.isSet(QStringLiteral("frame-times-format"))) {
        const std::optional<FrameTimeFormat> format =
            frameTimeFormatNamed(parser.value(QStringLiteral("frame-times-format")));
        if (!format || options->frameTimesDir.isEmpty()) {
            options->error = format ? QStringLiteral("--frame-times-format goes with "
                                                     "--frame-times DIR")
                                    : QStringLiteral("--frame-times-format takes mangohud, "
                                                     "presentmon or capframex");
            return false;
        }
        options->frameTimesFormat = *format;
    }
    if (!options->addFrameTimes.isEmpty() && options->reportPath.isEmpty()) {
        options->error = QStringLiteral("--add-frame-times goes with --report FILE.html");
        return false;
    }
    return true;
}

void addOptions(QCommandLineParser &parser)
{
    for (const char *file : {"json", "csv", "chart", "report", "sensors", "baseline",
                             "frame-times", "add-frame-times"})
        parser.addOption(valued(file, "FILE"));
    for (const NumberOption &option : numberOptions()) {
        QCommandLineOption number = valued(option.name, option.value);
        if (qstrcmp(option.name, "tick-ms") == 0)
            number.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(number);
    }
    parser.addOptions({valued("machine-name", "NAME"), valued("history", "FILE|FOLDER"),
                       QCommandLineOption(QStringLiteral("dry-run")),
                       QCommandLineOption(QStringLiteral("resume")),
                       QCommandLineOption(QStringLiteral("leave-out-warm-up")),
                       QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}),
                       valued("frame-times-format", "FORMAT"),
                       QCommandLineOption(QStringLiteral("read-frame-times")),
                       QCommandLineOption(QStringLiteral("find-games")),
                       QCommandLineOption(QStringLiteral("save"))});
}

// What the run works on: a queue file, histories for a lab report, or the games found.
void readTarget(const QCommandLineParser &parser, BatchOptions *options)
{
    options->findGames = parser.isSet(QStringLiteral("find-games"));
    options->save = parser.isSet(QStringLiteral("save"));
    const QStringList positional = parser.positionalArguments();
    options->historyPaths = parser.values(QStringLiteral("history"));
    if (parser.isSet(QStringLiteral("read-frame-times"))) {
        options->readFrameTimes = positional;
        if (positional.isEmpty())
            options->error = QStringLiteral("--read-frame-times takes the captures to read");
        return;
    }
    if (options->save && !options->findGames) {
        options->error = QStringLiteral("--save goes with --find-games");
    } else if (!options->historyPaths.isEmpty()) {
        if (options->reportPath.isEmpty())
            options->error = QStringLiteral("--history goes with --report FILE.html");
        else if (!positional.isEmpty() || options->findGames)
            options->error = QStringLiteral("--history makes a lab report: no queue file");
    } else if (options->findGames) {
        if (!positional.isEmpty())
            options->error = QStringLiteral("--find-games takes no queue file");
    } else if (positional.size() != 1) {
        options->error = positional.isEmpty() ? QStringLiteral("no queue file given")
                                              : QStringLiteral("one queue file only");
    } else {
        options->queuePath = positional.first();
    }
}

} // namespace

BatchOptions parseBatchOptions(const QStringList &arguments)
{
    BatchOptions options;
    QStringList rest;
    if (!readUntilSteady(arguments, &options, &rest))
        return options;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOptions(parser);
    if (!parser.parse(rest)) {
        options.error = parser.errorText();
        return options;
    }
    options.help = parser.isSet(QStringLiteral("help"));
    if (options.help)
        return options;
    options.jsonPath = parser.value(QStringLiteral("json"));
    options.csvPath = parser.value(QStringLiteral("csv"));
    options.chartPath = parser.value(QStringLiteral("chart"));
    options.reportPath = parser.value(QStringLiteral("report"));
    options.sensorsPath = parser.value(QStringLiteral("sensors"));
    options.baselinePath = parser.value(QStringLiteral("baseline"));
    options.dryRun = parser.isSet(QStringLiteral("dry-run"));
    options.resume = parser.isSet(QStringLiteral("resume"));
    options.leaveOutWarmUp = parser.isSet(QStringLiteral("leave-out-warm-up"));
    if (readMachineName(parser, &options) && readNumbers(parser, &options) &&
        readFrameTimeOptions(parser, &options))
        readTarget(parser, &options);
    return options;
}
