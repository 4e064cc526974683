#pragma once

#include "results/framecapture.h"

#include <QJsonObject>
#include <QString>

// A capture read back, as text and as JSON: what the file is (format, version, unit, whether
// its rows are frames), then per run its frames, duration and mean FPS, Quillmark's lows and
// the lows by each other tool's definition, each named by the tool. A file that could not be
// read gives its line and the reason.

// "path: MangoHud 0.8.2 or later, frame times in ms, one row per frame" and the runs' lines,
// each ended by a line feed.
QString captureSummary(const QString &path, const FrameCapture &capture);

// {"file", "format", "version", "unit", "perFrame", "sampleIntervalMs", "runs": [{"name",
// "frames", "durationS", "meanFps", "quillmark": {"low1Fps", "low01Fps", "low1AverageFps",
// "low01AverageFps", "low1AverageCapFrameXFps"}, "mangoHud": {"low1Fps", "low01Fps"},
// "flightlessSomething": {"low1Fps"}, "capFrameX": {"p1Fps", "p01Fps", "low1AverageFps",
// "low01AverageFps"}}]}, or {"file", "error", "line"}; an absent figure is null.
QJsonObject captureJson(const QString &path, const FrameCapture &capture);
