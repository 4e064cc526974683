#pragma once

#include "report/reportdata.h"

#include <QList>
#include <QString>

// The report's charts as inline SVG, drawn from values; every text in them is escaped.

// A frame of a run kept for the plot: its index among the run's frame times and its time.
struct PlotPoint
{
    int frame = 0;
    double ms = 0;
};

// The frame times thinned to at most two points per column of a plot columns wide: each
// column keeps its fastest and its slowest frame, in their order, so that a single spike
// survives however many frames share its column. Fewer frames than columns are all kept.
QList<PlotPoint> thinnedFrameTimes(const QList<double> &frameTimesMs, int columns);

// The width in columns of a frame-time plot's drawing area.
constexpr int PlotColumns = 400;

// A run's frame times as a line over its frames, with a dashed line for each low (at the
// frame time of its frame rate) and axes in milliseconds; title names the run for readers
// of the picture's text.
QString frameTimePlotSvg(const QList<double> &frameTimesMs, const QList<ReportFigure> &lows,
                         const QString &title);

// A run's clock (left scale, the line) and temperature (right scale, the second line, with
// its limit dashed) over the run's seconds; either may have no points.
QString sensorPlotSvg(const SensorTrace &clock, const SensorTrace &temperature,
                      const QString &title);

// A job's mean as a bar on a scale from 0 to scaleMax FPS, with its slowest-to-fastest run
// range as a line across it.
QString meanBarSvg(double mean, double minimum, double maximum, double scaleMax,
                   const QString &title);

// A round top for a scale that holds value: 1, 2, 2.5 or 5 times a power of ten.
double niceCeiling(double value);
