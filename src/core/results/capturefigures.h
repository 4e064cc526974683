#pragma once

#include "results/framecapture.h"
#include "results/framestats.h"

#include <QList>
#include <optional>

// The figures of one run of a capture: Quillmark's own and the lows as MangoHud,
// FlightlessSomething and CapFrameX define them (peerlows.h), each under its own name.
struct CaptureFigures
{
    QString name;
    int frames = 0;
    double durationS = 0;
    double meanFps = 0;     // frames over their total time
    FrameStats quillmark;   // the 1 % and 0.1 % lows and low averages as Quillmark gives them
    std::optional<double> mangoHud1, mangoHud01;
    std::optional<double> flightless1;
    std::optional<double> capFrameXP1, capFrameXP01, capFrameXLowAverage1, capFrameXLowAverage01;
};

CaptureFigures captureFigures(const CaptureRun &run);

// The capture's runs as presents one after the other (each run's first frame at 0 after the
// one before), with one span per run, for what plots a job's recorded frame times.
RecordedFrameTimes presentsOf(const FrameCapture &capture);
