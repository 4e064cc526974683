#include "batchoptions.h"

#include "report/htmltext.h"

#include "queue/steadyrule.h"

#include <QCommandLineParser>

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
                   "                       [--max-runs N] [--dry-run]\n"
                   "                       [--help] QUEUE.json\n"
                   "       quillmark-batch --find-games [--save] [--json FILE]\n"
                   "       quillmark-batch --report FILE.html --history FILE|FOLDER ...\n");

} // namespace

QString batchHelpText()
{
    return Usage + QStringLiteral(R"(
Runs the benchmark jobs of a queue file, one after the other, without a window: the same
preparation, launch, watch and results as Quillmark's "Begin Benchmark". Every ended job is
recorded in the results history.

The queue file is JSON: {"crysisPath": DIR, "crysisWarheadPath": DIR, "untilSteady": true
or PERCENT, "maxRuns": N, "jobs": [{...}, ...]}.
A job's keys are the settings keys of Quillmark's option boxes (game, timedemo,
sys_spec_global, sys_spec_Texture ..., r_width, r_height, resolution, antialias, dxlevel,
vsync, demoloops, timeofday, customcvars, screenshotNo, screenshotEveryX, screenshotOnX,
screenshotFrameX); a value is a stored value or a box's text ("VeryHigh", "DX 9", "4x").
A key left out keeps the value of the job before (the first job: Quillmark's stored
settings); a list of values makes one job per combination, the last key changing fastest.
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
  --dry-run              print each game's folder and the program that would start, the
                         jobs and the configuration each would write; run nothing
  --find-games           list the installations of both games that Steam (with Proton),
                         Lutris, Heroic and Wine prefixes hold, how each starts, and the
                         candidates turned down with the reason; run nothing. With --json,
                         write the list as JSON too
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

BatchOptions parseBatchOptions(const QStringList &arguments)
{
    BatchOptions options;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // --until-steady takes its value only after '=', which the parser cannot say.
    QStringList rest;
    for (const QString &argument : arguments) {
        const QString name = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
                             : argument.startsWith(QLatin1Char('-'))  ? argument.mid(1)
                                                                      : QString();
        if (name == QLatin1String("until-steady")) {
            options.untilSteady = true;
        } else if (name.startsWith(QLatin1String("until-steady="))) {
            bool ok = false;
            options.untilSteady = true;
            options.steadyPercent = name.mid(13).toDouble(&ok);
            if (!ok || options.steadyPercent < MinSteadyThreshold ||
                options.steadyPercent > MaxSteadyThreshold) {
                options.error = QStringLiteral("--until-steady takes a spread in percent, %1 to %2")
                                    .arg(MinSteadyThreshold)
                                    .arg(MaxSteadyThreshold);
                return options;
            }
        } else {
            rest << argument;
        }
    }
    const QCommandLineOption json(QStringLiteral("json"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption csv(QStringLiteral("csv"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption chart(QStringLiteral("chart"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption report(QStringLiteral("report"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption sensors(QStringLiteral("sensors"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption wait(QStringLiteral("launch-wait"), QString(),
                                  QStringLiteral("SECONDS"));
    QCommandLineOption tick(QStringLiteral("tick-ms"), QString(), QStringLiteral("MS"));
    tick.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption baseline(QStringLiteral("baseline"), QString(),
                                      QStringLiteral("FILE"));
    const QCommandLineOption failOnSlower(QStringLiteral("fail-on-slower"), QString(),
                                          QStringLiteral("PERCENT"));
    const QCommandLineOption maxJobs(QStringLiteral("max-jobs"), QString(), QStringLiteral("N"));
    const QCommandLineOption maxRuns(QStringLiteral("max-runs"), QString(), QStringLiteral("N"));
    const QCommandLineOption machineName(QStringLiteral("machine-name"), QString(),
                                         QStringLiteral("NAME"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    const QCommandLineOption resume(QStringLiteral("resume"));
    const QCommandLineOption warmUp(QStringLiteral("leave-out-warm-up"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption history(QStringLiteral("history"), QString(),
                                     QStringLiteral("FILE|FOLDER"));
    const QCommandLineOption findGames(QStringLiteral("find-games"));
    const QCommandLineOption save(QStringLiteral("save"));
    parser.addOptions({json, csv, chart, report, sensors, baseline, failOnSlower, wait, maxJobs,
                       maxRuns, tick, warmUp, dryRun, resume, help, history, findGames, save,
                       machineName});
    if (!parser.parse(rest)) {
        options.error = parser.errorText();
        return options;
    }
    options.help = parser.isSet(help);
    if (options.help)
        return options;
    options.jsonPath = parser.value(json);
    options.csvPath = parser.value(csv);
    options.chartPath = parser.value(chart);
    options.reportPath = parser.value(report);
    options.sensorsPath = parser.value(sensors);
    options.machineName = parser.value(machineName).trimmed();
    if (parser.isSet(machineName) &&
        (options.machineName.isEmpty() || options.machineName.size() > 200 ||
         std::any_of(options.machineName.cbegin(), options.machineName.cend(),
                     [](QChar c) { return !isNameCharacter(c); }))) {
        options.error = QStringLiteral("--machine-name takes a name of one line, 1 to 200 "
                                       "characters, without control characters or direction "
                                       "marks");
        return options;
    }
    options.dryRun = parser.isSet(dryRun);
    options.resume = parser.isSet(resume);
    options.leaveOutWarmUp = parser.isSet(warmUp);
    options.baselinePath = parser.value(baseline);
    if (parser.isSet(failOnSlower)) {
        bool ok = false;
        options.failOnSlower = parser.value(failOnSlower).toDouble(&ok);
        if (!ok || options.failOnSlower < 0 || options.failOnSlower > 100) {
            options.error = QStringLiteral("--fail-on-slower takes a percentage, 0 to 100");
            return options;
        }
    }
    if (parser.isSet(wait)) {
        bool ok = false;
        options.launchWaitSeconds = parser.value(wait).toInt(&ok);
        if (!ok || options.launchWaitSeconds < 0 || options.launchWaitSeconds > 3600) {
            options.error = QStringLiteral("--launch-wait takes a number of seconds, 0 to 3600");
            return options;
        }
    }
    if (parser.isSet(maxJobs)) {
        bool ok = false;
        options.maxJobs = parser.value(maxJobs).toULongLong(&ok);
        if (!ok || options.maxJobs < 1) {
            options.error = QStringLiteral("--max-jobs takes a number of jobs, 1 or more");
            return options;
        }
    }
    if (parser.isSet(maxRuns)) {
        bool ok = false;
        options.maxRuns = parser.value(maxRuns).toInt(&ok);
        if (!ok || options.maxRuns < 2 || options.maxRuns > MaxSteadyRuns) {
            options.error =
                QStringLiteral("--max-runs takes a number of runs, 2 to %1").arg(MaxSteadyRuns);
            return options;
        }
    }
    if (parser.isSet(tick)) {
        bool ok = false;
        options.tickMs = parser.value(tick).toInt(&ok);
        if (!ok || options.tickMs < 1) {
            options.error = QStringLiteral("--tick-ms takes a number of milliseconds");
            return options;
        }
    }
    options.findGames = parser.isSet(findGames);
    options.save = parser.isSet(save);
    if (options.save && !options.findGames) {
        options.error = QStringLiteral("--save goes with --find-games");
        return options;
    }
    const QStringList positional = parser.positionalArguments();
    options.historyPaths = parser.values(history);
    if (!options.historyPaths.isEmpty()) {
        if (options.reportPath.isEmpty())
            options.error = QStringLiteral("--history goes with --report FILE.html");
        else if (!positional.isEmpty() || options.findGames)
            options.error = QStringLiteral("--history makes a lab report: no queue file");
        return options;
    }
    if (options.findGames) {
        if (!positional.isEmpty())
            options.error = QStringLiteral("--find-games takes no queue file");
        return options;
    }
    if (positional.size() != 1) {
        options.error = positional.isEmpty() ? QStringLiteral("no queue file given")
                                             : QStringLiteral("one queue file only");
        return options;
    }
    options.queuePath = positional.first();
    return options;
}
