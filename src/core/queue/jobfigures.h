#pragma once

// The values a queued job gathers as it runs, beside its settings: what the game's log held,
// how each attempt ended, the frame times recorded and how the job compares with its earlier
// run. Plain values; the steps that produce them live in run/ and results/.
#include "os/sensors.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One result line of a game's log: its values as the log wrote them, which the table and the
// history show, and the same values as numbers, read once where the log is read.
struct RunFigure
{
    QString fpsText;               // "48.54"
    QString playTimeText;          // "30.21s"
    std::optional<double> fps;     // when fpsText is a finite number
    std::optional<double> seconds; // when playTimeText is a finite number of seconds, 0 or more
};

// What a game's result log held, one figure per result line in file order.
//
// The one rule for a value that is not a number: its line is kept as text (shown, written to
// the history) and named by problem(), and the job has no frame rates (or no play times) as
// numbers at all: a mean, a spread or a comparison is never taken over some of its runs.
struct RunResults
{
    QList<RunFigure> runs;

    bool isEmpty() const { return runs.isEmpty(); }
    int count() const { return int(runs.size()); }
    // Every run's frame rate, or none when any run's is not a number.
    QList<double> frameRates() const;
    // Every run's play time in seconds, or none when any run's is not a number.
    QList<double> playSeconds() const;
    QStringList fpsTexts() const;
    QStringList playTimeTexts() const;
    // The first value that is not a number, named by its run: "run 2: Average FPS "n/a" is
    // not a number"; empty when every value is one.
    QString problem() const;
};

// The cell texts: values joined by ", ", or "-" when there is none.
QString joinedOrDash(const QStringList &values);

// A frame rate as a log or a history writes it: a finite number, else none. The one rule
// every reader of a frame-rate text follows.
std::optional<double> frameRateOf(const QString &text);

// A result line's figure from its two texts.
RunFigure runFigure(const QString &fpsText, const QString &playTimeText);
// The results of texts paired by index (a missing text counts as empty).
RunResults runResultsOf(const QStringList &fpsTexts, const QStringList &playTimeTexts);

enum class EndReason
{
    Ran,              // the game quit by itself
    NoResult,         // the game quit without a result line in its log
    Crashed,          // the watch found a crash reporter of the game and ended both
    NotResponding,    // the watch ended a game that used no CPU time for too long
    Silent,           // the watch ended a game that wrote no result for too long
    Lingered,         // the watch ended a game that stayed after its last run
    Steady,           // the watch ended a game running until steady once its runs were
    NotSeen,          // no game process showed up after the launch
    Aborted,          // "Abort" was pressed
    WrapperMissing,   // the "launch through" program is not there; nothing was started
    FilesNotPrepared, // the game's files could not be prepared; nothing was started
    NotStarted,       // the game could not be started
};

enum class JobOutcome
{
    Finished,
    Failed,
};

// How one attempt at a job ended, as one value: whether it counts as finished or failed, why,
// and the text its Status tooltip and its history record show. Every way out of a job is one
// of these.
struct JobEnding
{
    JobOutcome outcome = JobOutcome::Failed;
    EndReason reason = EndReason::Ran;
    QString text; // the reason of a failure, the note of a finish (may be empty)
    // What the job's log held, when its game ran and the log was read.
    std::optional<RunResults> results;
    QDateTime startedAt = QDateTime(); // when the attempt began: its files prepared, its game ran
    // The id of the history record the attempt's end wrote (record_id): a run taken up again
    // after a crash tells by it whether that record reached the history.
    QString recordId = QString();
};

// The span of one timedemo run on the monotonic clock.
struct FrameSpan
{
    qint64 start = 0; // CLOCK_MONOTONIC nanoseconds
    qint64 end = 0;
};

// The frame times of a job that asked for them.
struct RecordedFrameTimes
{
    QList<qint64> timestamps; // every present of the job, CLOCK_MONOTONIC nanoseconds
    QList<FrameSpan> spans;   // one per run the game reported
    QString note;             // set when frame times were asked for but there are none

    bool recorded() const { return !timestamps.isEmpty() && !spans.isEmpty(); }
    bool asked() const { return recorded() || !note.isEmpty(); }
};

// How far apart two means must be, in percent, before a change counts.
constexpr double DefaultThresholdPercent = 2.0;

enum class Verdict
{
    SameWithinNoise,
    Faster,
    Slower
};

// A job's frame rates against its baseline's.
struct Comparison
{
    bool valid = false; // both sides have frame rates and the baseline's mean is not 0
    double beforeMean = 0;
    double afterMean = 0;
    double changePercent = 0; // of the mean, rounded to one decimal as it is shown
    Verdict verdict = Verdict::SameWithinNoise;
    bool oneRun = false;        // either side has one run only: there is no spread to judge
    bool rangesOverlap = false; // the slowest-to-fastest ranges share a value (edges count)
    int beforeRuns = 0;         // the runs each mean was taken over
    int afterRuns = 0;
    double thresholdPercent = DefaultThresholdPercent;
    // The spread of each side's runs in percent (0 with one run), whether it was more than a
    // steady job's, and whether the change was no larger than such a side's spread, which
    // makes it "same within noise".
    double beforeSpread = 0;
    double afterSpread = 0;
    bool beforeNoisy = false;
    bool afterNoisy = false;
    bool withinNoise = false;
};

// One reading of every sensor, in the reader's channel order, at a time of the host's clock.
struct SensorSample
{
    qint64 atMs = 0;
    QList<std::optional<double>> values;
};

struct SensorFigure
{
    QString id;
    SensorKind kind = SensorKind::Temperature;
    double min = 0;
    double mean = 0;
    double max = 0;
};

struct RunSensors
{
    QList<SensorFigure> figures; // the sensors read in the run, in channel order
    bool throttled = false;
    QString throttleReason; // "GPU 0 (1002:73BF, amdgpu): GPU shader clock fell to 1650 MHz
                            // from 2450 MHz with GPU hotspot temperature at 108 °C (limit
                            // 110 °C)"
    // The readings taken during the run, one a second, in the reader's channel order: for
    // the report's plot and the runner's sensor file.
    QList<SensorSample> samples = QList<SensorSample>();

    // The figure of the sensor with that id; none when it was not read.
    std::optional<SensorFigure> figure(const QString &id) const
    {
        for (const SensorFigure &one : figures) {
            if (one.id == id)
                return one;
        }
        return std::nullopt;
    }
};

// How much processor time other programs took during one run of the game.
struct RunLoad
{
    bool measured = false;
    double otherCores = 0;    // other processes' CPU time over the run's time, in cores
    QString heaviest;         // the other process that used the most, by its name
    double heaviestCores = 0; // and its share, in cores
};

// Whether a finished job's figures can be trusted, and why.
struct ResultVerdict
{
    enum Kind
    {
        NotChecked,
        Steady,
        Noisy,
        Disturbed,
        Throttled, // a clock fell at a temperature or power limit during a counted run
    };
    Kind kind = NotChecked;
    QString reason;                      // "spread 1.2 % over 3 runs, within 3.0 %"
    std::optional<double> spreadPercent; // of the counted runs, when there are two or more
};
