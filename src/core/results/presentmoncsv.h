#pragma once

#include "results/framecapture.h"

#include <QByteArray>
#include <QList>
#include <QString>

// PresentMon's CSV, UTF-8 with a byte-order mark and CR LF line ends, one row per present of
// every process and swap chain it saw:
//   1.x and --v1_metrics  Application, ProcessID, SwapChainAddress, Runtime, SyncInterval,
//                         PresentFlags, Dropped, TimeInSeconds, MsBetweenPresents,
//                         MsBetweenDisplayChange, MsInPresentAPI, MsUntilRenderComplete,
//                         MsUntilDisplayed (later 1.x add AllowsTearing and PresentMode)
//   2.0 to 2.3            ..., CPUStartTime, FrameTime, CPUBusy, ... (no Dropped)
//   2.4 and later         ..., TimeInSeconds, MsBetweenSimulationStart, MsBetweenPresents, ...
// A cell without a value is "NA".

// One run's frames in 1.x's column layout: one swap chain, Dropped 0, TimeInSeconds from the
// run's first frame, MsBetweenPresents its frame time; the columns Quillmark does not measure
// (the process id, runtime, sync interval, flags, display and render times) are left empty.
QByteArray presentMonCsv(const QList<double> &frameTimesMs, const QString &application);

// The file name PresentMon gives a capture of its own: "PresentMon-<yyyy-MM-ddTHHmmss>.csv".
QString presentMonFileName(const QString &timestamp);

// Reads a CSV of any version above, given as its lines; the frames are those of the process
// and swap chain with the most presents, as CapFrameX takes them.
FrameCapture parsePresentMonCsv(const QList<QByteArray> &lines);

// Whether a header line is PresentMon's: it starts with Application or names a frame-time
// column.
bool looksLikePresentMonCsv(const QList<QByteArray> &lines);
