#pragma once

#include "results/framestats.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QAbstractItemModel;
class QStandardItemModel;
class QModelIndex;
class QStandardItem;

// The frame times of a job on its row: item data roles of the row's "Avg. FPS" item, which a
// new run of the row clears.
constexpr int FrameTimestampsRole = Qt::UserRole + 24; // QList<qint64>, sorted
constexpr int FrameSpansRole = Qt::UserRole + 25;      // QList<qint64>: start, end of each run
constexpr int FrameTimesNoteRole = Qt::UserRole + 26;  // QString: why there are none

bool isFrameTimesRole(int role);

struct RowFrameTimes
{
    QList<qint64> timestamps; // every present of the job, CLOCK_MONOTONIC nanoseconds
    QList<FrameSpan> spans;   // one per run the game reported
    QString note;             // set when frame times were asked for but there are none

    bool recorded() const { return !timestamps.isEmpty() && !spans.isEmpty(); }
};

// The reason a job that asked for frame times got none, because its game never presented
// a frame through Vulkan.
QString noFramesNote();

// The runs' spans: run i ends when its result line appeared and lasted its play time
// ("41.20s"). Runs without a line time or a readable play time are left out at the end.
QList<FrameSpan> runSpans(const QList<qint64> &lineTimes, const QStringList &playTimes);

// The frame times of a job that asked for them: its timestamps and spans, or, when its game
// presented nothing, the note why.
RowFrameTimes jobFrameTimes(const QList<qint64> &timestamps, const QList<qint64> &lineTimes,
                            const QStringList &playTimes);

void setRowFrameTimes(QStandardItem *fpsItem, const RowFrameTimes &frameTimes);
void clearRowFrameTimes(QStandardItem *fpsItem);
RowFrameTimes rowFrameTimes(const QStandardItem *fpsItem);
RowFrameTimes rowFrameTimes(const QModelIndex &fpsIndex);
RowFrameTimes rowFrameTimes(const QAbstractItemModel *model, int row);

// Whether any row of the queue table asked for frame times: the exports add their columns
// then, and keep their own columns only otherwise.
bool anyRowFrameTimes(const QAbstractItemModel *model);

// The paragraph of the "Avg. FPS" tooltip: per run the frame-derived average beside the
// game's own (gameFps, per run), the lows and their averages (marked low-confidence, or
// why they are not given), the deviation and the slow frames, then the counted runs together
// (all, or those after a warm-up left out), and a warning where the two averages differ by
// more than MaxGameDifferencePercent. The note when there are no frame times; empty when
// none were asked for.
QString frameTimesTooltip(const RowFrameTimes &frameTimes, const QList<double> &gameFps,
                          bool warmUpLeftOut = false);

// The columns the results' exports add for frame times, and a row's cells: one value per
// run, ", "-separated as in the "Avg. FPS" cell ("-" for an absent low); empty cells when the
// row has no frame times. The last, the run's number of frame times, tells which lows are
// low-confidence (under ConfidentFrameTimesForLow1 / ...Low01).
// With markLowConfidence, a low-confidence low is marked with LowConfidenceMark ("45.20*"),
// as the runner's table shows it.
QStringList frameStatsColumns();
QStringList frameStatsCells(const RowFrameTimes &frameTimes, bool markLowConfidence = false);
inline const QString LowConfidenceMark = QStringLiteral("*");
// Per run, per column of frameStatsColumns(): whether the value is a low-confidence low.
QList<QList<bool>> frameStatsLowConfidence(const RowFrameTimes &frameTimes);
// The same values per run, for the history (";"-separated there) and JSON: absent lows are
// empty strings.
QList<QStringList> frameStatsRunValues(const RowFrameTimes &frameTimes);

// A finished job's frame times for the frame-time plot and the per-frame export.
struct FrameTimesJob
{
    QString label; // the job's description, made unique by " (2)", " (3)" ... where needed
    RowFrameTimes frameTimes;
    bool warmUpLeftOut = false; // its first run is not counted in the job's figures
};

// Every finished job with frame times, in queue order.
QList<FrameTimesJob> finishedJobFrameTimes(const QStandardItemModel *model);
