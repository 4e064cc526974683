#include "results/capturefigures.h"

#include "results/peerlows.h"

#include <cmath>

CaptureFigures captureFigures(const CaptureRun &run)
{
    using namespace peerlows;
    const QList<double> &times = run.frameTimesMs;
    CaptureFigures figures;
    figures.name = run.name;
    figures.frames = int(times.size());
    figures.durationS = run.durationS;
    figures.quillmark = frameTimeStats(times);
    figures.meanFps = figures.quillmark.averageFps;
    figures.mangoHud1 = mangoHudLow(times, 10);
    figures.mangoHud01 = mangoHudLow(times, 1);
    figures.flightless1 = flightlessLow1(times);
    figures.capFrameXP1 = capFrameXPercentile(times, 0.01);
    figures.capFrameXP01 = capFrameXPercentile(times, 0.001);
    figures.capFrameXLowAverage1 = capFrameXLowAverage(times, 0.01);
    figures.capFrameXLowAverage01 = capFrameXLowAverage(times, 0.001);
    return figures;
}

RecordedFrameTimes presentsOf(const FrameCapture &capture)
{
    RecordedFrameTimes presents;
    qint64 at = 0;
    for (const CaptureRun &run : capture.runs) {
        const qint64 start = at;
        presents.timestamps.append(at);
        double elapsedMs = 0;
        for (double ms : run.frameTimesMs) {
            elapsedMs += ms;
            presents.timestamps.append(start + std::llround(elapsedMs * 1e6));
        }
        presents.spans.append({start, presents.timestamps.last()});
        at = presents.timestamps.last() + 1'000'000'000; // a second between runs
    }
    return presents;
}
