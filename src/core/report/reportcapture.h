#pragma once

#include "report/reportdata.h"
#include "results/framecapture.h"

// A capture read back (a MangoHud log, a PresentMon CSV, a CapFrameX capture) as the report
// shows it beside its own jobs: named by its file, each run with its mean FPS, duration, lows
// (Quillmark's, then MangoHud's, FlightlessSomething's and CapFrameX's, each named so) and
// frame times; a capture that could not be read gives its line and reason.
ReportJob reportCapture(const QString &fileName, const FrameCapture &capture);
