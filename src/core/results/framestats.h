#pragma once

#include <QList>
#include <QString>
#include <optional>

// Frame-time statistics of timedemo runs, from the times at which the frames were presented.
//
// A run's frames are the presents at or after its start and at or before its end; its frame
// times are the gaps between consecutive frames of the run (n frames give n - 1 frame times;
// the gap before a run's first frame is left out, as it reaches back before the run).
//
// The p-th percentile of the frame times is the nearest-rank one: the value at rank
// ceil(p / 100 * N) of the N frame times sorted from fastest to slowest. The 1 % low is the
// frame rate at the 99th percentile frame time, the 0.1 % low at the 99.9th. Each needs enough
// frame times that its percentile leaves the slowest frame out: 100 for the 1 % low, 1 000 for
// the 0.1 % low; with fewer it is absent.

struct FrameSpan
{
    qint64 start = 0; // CLOCK_MONOTONIC nanoseconds
    qint64 end = 0;
};

struct FrameStats
{
    int frames = 0;              // frames presented in the run (for a job: in all its runs)
    int frameTimes = 0;          // gaps between them
    double averageFps = 0;       // frame times over their total: 0 without any frame time
    std::optional<double> low1;  // 1 % low, FPS
    std::optional<double> low01; // 0.1 % low, FPS
    double deviationMs = 0;      // standard deviation of the frame times (over all of them)
    int slowFrames = 0;          // frame times longer than twice their run's median
};

constexpr int MinFrameTimesForLow1 = 100;
constexpr int MinFrameTimesForLow01 = 1000;

// The frame times of a run in milliseconds, in order. timestamps must be sorted.
QList<double> frameTimesMs(const QList<qint64> &timestamps, const FrameSpan &span);

FrameStats runFrameStats(const QList<qint64> &timestamps, const FrameSpan &span);

struct JobFrameStats
{
    QList<FrameStats> runs;
    FrameStats job; // every run's frame times together; frames outside every run do not count
};

JobFrameStats jobFrameStats(const QList<qint64> &timestamps, const QList<FrameSpan> &spans);

// More than this between the frame-derived average and the game's own figure, relative to the
// game's, means the runs' spans do not match the frames.
constexpr double MaxGameDifferencePercent = 2.0;

bool differsFromGame(double frameAverageFps, double gameAverageFps);

// The per-frame times of a job for other tools: "run,frame,time_ms" and one record per frame
// time, runs and frames counted from 1, times in milliseconds with four decimals.
QString frameTimesCsv(const QList<qint64> &timestamps, const QList<FrameSpan> &spans);
