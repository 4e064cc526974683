#include "results/capturereport.h"

#include "results/capturefigures.h"

#include <QJsonArray>
#include <QStringList>
#include <optional>

namespace {

QString fps(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 2) : QStringLiteral("-");
}

QString fps(const LowFigure &low)
{
    return low ? QString::number(*low, 'f', 2) + (low.lowConfidence ? QStringLiteral("*")
                                                                     : QString())
               : QStringLiteral("-");
}

QJsonValue jsonFps(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

QJsonValue jsonFps(const LowFigure &low)
{
    return jsonFps(low.fps);
}

QString kindLine(const FrameCapture &capture)
{
    QString line = captureFormatName(capture.format);
    if (!capture.version.isEmpty())
        line += QLatin1Char(' ') + capture.version;
    line += capture.unit == FrameTimeUnit::Microseconds
                ? QStringLiteral(", frame times in µs (read as ms)")
                : QStringLiteral(", frame times in ms");
    line += capture.perFrame
                ? QStringLiteral(", one row per frame")
                : QStringLiteral(", rows sampled every %1 ms: not per frame, the lows are of the "
                                 "samples")
                      .arg(QString::number(capture.sampleIntervalMs, 'f', 0));
    if (capture.skippedRows)
        line += QStringLiteral(", %1 rows without a frame time left out").arg(capture.skippedRows);
    return line;
}

QString runLines(const CaptureFigures &f)
{
    const FrameStats &q = f.quillmark;
    return QStringLiteral("  %1: %2 frames, %3 s, mean %4 FPS\n")
               .arg(f.name)
               .arg(f.frames)
               .arg(QString::number(f.durationS, 'f', 2), QString::number(f.meanFps, 'f', 2)) +
           QStringLiteral("    Quillmark: 1 % low %1, 0.1 % low %2, 1 % low average %3, 0.1 % "
                          "low average %4, 1 % low average (CapFrameX) %5\n")
               .arg(fps(q.low1), fps(q.low01), fps(q.low1Average), fps(q.low01Average),
                    fps(q.low1AverageCapFrameX)) +
           QStringLiteral("    MangoHud: 1 % low %1, 0.1 % low %2\n")
               .arg(fps(f.mangoHud1), fps(f.mangoHud01)) +
           QStringLiteral("    FlightlessSomething: 1 % low %1 (no 0.1 %)\n")
               .arg(fps(f.flightless1)) +
           QStringLiteral("    CapFrameX: P1 %1, P0.1 %2, 1% Low Avg %3, 0.1% Low Avg %4\n")
               .arg(fps(f.capFrameXP1), fps(f.capFrameXP01), fps(f.capFrameXLowAverage1),
                    fps(f.capFrameXLowAverage01));
}

QString where(const QString &path, const FrameCapture &capture)
{
    return capture.errorLine > 0 ? QStringLiteral("%1:%2").arg(path).arg(capture.errorLine)
                                 : path;
}

QJsonObject runJson(const CaptureFigures &f)
{
    const FrameStats &q = f.quillmark;
    return {{QStringLiteral("name"), f.name},
            {QStringLiteral("frames"), f.frames},
            {QStringLiteral("durationS"), f.durationS},
            {QStringLiteral("meanFps"), f.meanFps},
            {QStringLiteral("quillmark"),
             QJsonObject{{QStringLiteral("low1Fps"), jsonFps(q.low1)},
                         {QStringLiteral("low01Fps"), jsonFps(q.low01)},
                         {QStringLiteral("low1AverageFps"), jsonFps(q.low1Average)},
                         {QStringLiteral("low01AverageFps"), jsonFps(q.low01Average)},
                         {QStringLiteral("low1AverageCapFrameXFps"),
                          jsonFps(q.low1AverageCapFrameX)}}},
            {QStringLiteral("mangoHud"),
             QJsonObject{{QStringLiteral("low1Fps"), jsonFps(f.mangoHud1)},
                         {QStringLiteral("low01Fps"), jsonFps(f.mangoHud01)}}},
            {QStringLiteral("flightlessSomething"),
             QJsonObject{{QStringLiteral("low1Fps"), jsonFps(f.flightless1)}}},
            {QStringLiteral("capFrameX"),
             QJsonObject{{QStringLiteral("p1Fps"), jsonFps(f.capFrameXP1)},
                         {QStringLiteral("p01Fps"), jsonFps(f.capFrameXP01)},
                         {QStringLiteral("low1AverageFps"), jsonFps(f.capFrameXLowAverage1)},
                         {QStringLiteral("low01AverageFps"), jsonFps(f.capFrameXLowAverage01)}}}};
}

} // namespace

QString captureSummary(const QString &path, const FrameCapture &capture)
{
    if (!capture.ok())
        return QStringLiteral("%1: cannot be read: %2\n").arg(where(path, capture), capture.error);
    QString text = QStringLiteral("%1: %2\n").arg(path, kindLine(capture));
    for (const CaptureRun &run : capture.runs)
        text += runLines(captureFigures(run));
    return text;
}

QJsonObject captureJson(const QString &path, const FrameCapture &capture)
{
    if (!capture.ok())
        return {{QStringLiteral("file"), path},
                {QStringLiteral("error"), capture.error},
                {QStringLiteral("line"), capture.errorLine}};
    QJsonArray runs;
    for (const CaptureRun &run : capture.runs)
        runs.append(runJson(captureFigures(run)));
    return {{QStringLiteral("file"), path},
            {QStringLiteral("format"), captureFormatName(capture.format)},
            {QStringLiteral("version"), capture.version},
            {QStringLiteral("unit"), capture.unit == FrameTimeUnit::Microseconds
                                         ? QStringLiteral("us")
                                         : QStringLiteral("ms")},
            {QStringLiteral("perFrame"), capture.perFrame},
            {QStringLiteral("sampleIntervalMs"), capture.sampleIntervalMs},
            {QStringLiteral("runs"), runs}};
}
