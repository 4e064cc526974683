#pragma once

#include "results/framestats.h"

#include <QList>
#include <QString>
#include <QStringList>

class JobQueue;

// The figures of a job's frame times (RecordedFrameTimes, kept with the queued job): the
// tooltip, the exports' columns and the history's values.

// The reason a job that asked for frame times got none, because its game never presented
// a frame through Vulkan.
QString noFramesNote();

// The runs' spans: run i ends when its result line appeared and lasted its play time in
// seconds. Runs without a line time are left out at the end.
QList<FrameSpan> runSpans(const QList<qint64> &lineTimes, const QList<double> &playSeconds);

// The frame times of a job that asked for them: its timestamps and spans, or, when its game
// presented nothing, the note why.
RecordedFrameTimes jobFrameTimes(const QList<qint64> &timestamps, const QList<qint64> &lineTimes,
                                 const QList<double> &playSeconds);

// Whether any job of the queue asked for frame times: the exports add their columns then,
// and keep their own columns only otherwise.
bool anyFrameTimes(const JobQueue &jobs);

// The paragraph of the "Avg. FPS" tooltip: per run the frame-derived average beside the
// game's own (gameFps, per run), the lows and their averages (marked low-confidence, or
// why they are not given), the deviation and the slow frames, then the counted runs together
// (all, or those after a warm-up left out), and a warning where the two averages differ by
// more than MaxGameDifferencePercent. The note when there are no frame times; empty when
// none were asked for.
QString frameTimesTooltip(const RecordedFrameTimes &frameTimes, const QList<double> &gameFps,
                          bool warmUpLeftOut = false);

// The columns the results' exports add for frame times, and a row's cells: one value per
// run, ", "-separated as in the "Avg. FPS" cell ("-" for an absent low); empty cells when the
// row has no frame times. The last, the run's number of frame times, tells which lows are
// low-confidence (under ConfidentFrameTimesForLow1 / ...Low01).
// With markLowConfidence, a low-confidence low is marked with LowConfidenceMark ("45.20*"),
// as the runner's table shows it.
QStringList frameStatsColumns();
QStringList frameStatsCells(const RecordedFrameTimes &frameTimes, bool markLowConfidence = false);
inline const QString LowConfidenceMark = QStringLiteral("*");
// Per run, per column of frameStatsColumns(): whether the value is a low-confidence low.
QList<QList<bool>> frameStatsLowConfidence(const RecordedFrameTimes &frameTimes);
// The same values per run, for the history (";"-separated there) and JSON: absent lows are
// empty strings.
QList<QStringList> frameStatsRunValues(const RecordedFrameTimes &frameTimes);

// A finished job's frame times for the frame-time plot and the per-frame export.
struct FrameTimesJob
{
    QString label; // the job's description, made unique by " (2)", " (3)" ... where needed
    RecordedFrameTimes frameTimes;
    bool warmUpLeftOut = false; // its first run is not counted in the job's figures
};

// Every finished job with frame times, in queue order.
QList<FrameTimesJob> finishedJobFrameTimes(const JobQueue &jobs);
