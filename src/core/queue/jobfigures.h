#pragma once

// The values a queued job gathers as it runs, beside its settings: what the game's log held,
// how each attempt ended, the frame times recorded and how the job compares with its earlier
// run. Plain values; the steps that produce them live in run/ and results/.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a game's result log held.
struct RunResults
{
    QStringList averageFps; // one per result line, in file order
    QStringList playTimes;  // the matching play times, with their "s"
};

enum class EndReason
{
    Ran,              // the game quit by itself
    NoResult,         // the game quit without a result line in its log
    Crashed,          // the watch found a crash reporter of the game and ended both
    NotResponding,    // the watch ended a game that used no CPU time for too long
    Silent,           // the watch ended a game that wrote no result for too long
    Lingered,         // the watch ended a game that stayed after its last run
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
};
