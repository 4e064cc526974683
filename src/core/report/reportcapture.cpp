#include "report/reportcapture.h"

#include "results/capturefigures.h"

namespace {

ReportFigure peer(const QString &name, const std::optional<double> &fps)
{
    return {name, fps, false};
}

ReportFigure own(const QString &name, const LowFigure &low)
{
    return {name, low.fps, low.lowConfidence};
}

QList<ReportFigure> figuresOf(const CaptureFigures &f)
{
    const FrameStats &q = f.quillmark;
    return {own(QStringLiteral("1 % low"), q.low1),
            own(QStringLiteral("0.1 % low"), q.low01),
            own(QStringLiteral("1 % low average"), q.low1Average),
            own(QStringLiteral("0.1 % low average"), q.low01Average),
            own(QStringLiteral("1 % low average (CapFrameX)"), q.low1AverageCapFrameX),
            peer(QStringLiteral("1 % low (MangoHud)"), f.mangoHud1),
            peer(QStringLiteral("0.1 % low (MangoHud)"), f.mangoHud01),
            peer(QStringLiteral("1 % low (FlightlessSomething)"), f.flightless1),
            peer(QStringLiteral("P1 (CapFrameX)"), f.capFrameXP1),
            peer(QStringLiteral("P0.1 (CapFrameX)"), f.capFrameXP01)};
}

QString kindOf(const FrameCapture &capture)
{
    QString kind = captureFormatName(capture.format);
    if (!capture.version.isEmpty())
        kind += QLatin1Char(' ') + capture.version;
    if (!capture.perFrame)
        kind += QStringLiteral(", rows sampled every %1 ms: not per frame")
                    .arg(QString::number(capture.sampleIntervalMs, 'f', 0));
    return kind;
}

} // namespace

ReportJob reportCapture(const QString &fileName, const FrameCapture &capture)
{
    ReportJob job;
    job.description = fileName;
    if (!capture.ok()) {
        job.status = StatusFailed; // shown as "Not read" with its reason
        job.reason = capture.errorLine > 0
                         ? QStringLiteral("line %1: %2").arg(capture.errorLine).arg(capture.error)
                         : capture.error;
        return job;
    }
    job.game = kindOf(capture);
    job.status = StatusFinished;
    for (const CaptureRun &run : capture.runs) {
        const CaptureFigures figures = captureFigures(run);
        job.fps << figures.meanFps;
        job.runs.append({run.name, QString::number(figures.meanFps, 'f', 2),
                         QString::number(figures.durationS, 'f', 2) + QLatin1Char('s'),
                         figuresOf(figures), run.frameTimesMs});
    }
    return job;
}
