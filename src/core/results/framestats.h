#pragma once

#include "queue/jobfigures.h"

#include <QList>
#include <QString>
#include <optional>

// Frame-time statistics of timedemo runs, from the times at which the frames were presented.
//
// A run's frames are the presents at or after its start and at or before its end; its frame
// times are the gaps between consecutive frames of the run (n frames give n - 1 frame times;
// the gap before a run's first frame is left out, as it reaches back before the run).
//
// The p-th percentile of the N frame times, sorted from fastest to slowest as x[0..N-1],
// interpolates linearly between the closest ranks: at h = (N - 1) p / 100 it is
// x[floor h] + (h - floor h) (x[floor h + 1] - x[floor h]). The "1 % low" is the frame rate at
// the 99th percentile frame time, the "0.1 % low" at the 99.9th. The "1 % low average" and the
// "0.1 % low average" are the frame rate of the mean of the frame times at or beyond that
// percentile's rank: x[ceil h] to x[N - 1]. A figure needs a tail of at least one frame time in a
// hundred (100 frame times for the 1 % figures, 1 000 for the 0.1 % ones), or it is absent; with a
// tail of fewer than ten (under 1 000 and 10 000 frame times) it is given but marked
// low-confidence.

// One of the lows, in FPS.
struct LowFigure
{
    std::optional<double> fps;  // absent with too few frame times
    bool lowConfidence = false; // given, but its tail holds fewer than ten frame times

    explicit operator bool() const { return fps.has_value(); }
    double operator*() const { return *fps; }
};

struct FrameStats
{
    int frames = 0;         // frames presented in the run (for a job: in its counted runs)
    int frameTimes = 0;     // gaps between them
    double averageFps = 0;  // frame times over their total: 0 without any frame time
    LowFigure low1;         // "1 % low": the 99th percentile frame time
    LowFigure low01;        // "0.1 % low": the 99.9th
    LowFigure low1Average;  // "1 % low average": the mean frame time at or beyond the 99th
    LowFigure low01Average; // "0.1 % low average"
    // "1 % low average (CapFrameX)": 1000 / the mean of the frame times at or above their R-8
    // 99th percentile, as CapFrameX computes its "1% Low Avg" (peerlows.h); given, and marked
    // low-confidence, where low1Average is.
    LowFigure low1AverageCapFrameX;
    double deviationMs = 0; // standard deviation of the frame times (over all of them)
    int slowFrames = 0;     // frame times longer than twice their run's median
};

// The frame times a figure of the 1 % and of the 0.1 % needs at all, and for full confidence
// (a tail of ten).
constexpr int MinFrameTimesForLow1 = 100;
constexpr int MinFrameTimesForLow01 = 1000;
constexpr int ConfidentFrameTimesForLow1 = 1000;
constexpr int ConfidentFrameTimesForLow01 = 10000;

// The percentile, in per mille, of frame times sorted from fastest to slowest, interpolated
// linearly between the closest ranks; sorted must not be empty.
double interpolatedPercentile(const QList<double> &sorted, int perMille);

// The frame times of a run in milliseconds, in order. timestamps must be sorted.
QList<double> frameTimesMs(const QList<qint64> &timestamps, const FrameSpan &span);

FrameStats runFrameStats(const QList<qint64> &timestamps, const FrameSpan &span);

// The figures of frame times in milliseconds (a capture's run); frames counts the frame times,
// as each row of a capture is a frame, and slowFrames is left 0.
FrameStats frameTimeStats(const QList<double> &frameTimesMs);

struct JobFrameStats
{
    QList<FrameStats> runs;
    // The counted runs' frame times together (every run's, or from firstCounted on when a
    // warm-up run is left out); frames outside every run do not count.
    FrameStats job;
    int firstCounted = 0; // index of the first run in job
};

JobFrameStats jobFrameStats(const QList<qint64> &timestamps, const QList<FrameSpan> &spans,
                            int firstCounted = 0);

// More than this between the frame-derived average and the game's own figure, relative to the
// game's, means the runs' spans do not match the frames.
constexpr double MaxGameDifferencePercent = 2.0;

bool differsFromGame(double frameAverageFps, double gameAverageFps);

// The per-frame times of a job for other tools: "run,frame,time_ms" and one record per frame
// time, runs and frames counted from 1, times in milliseconds with four decimals.
QString frameTimesCsv(const QList<qint64> &timestamps, const QList<FrameSpan> &spans);
