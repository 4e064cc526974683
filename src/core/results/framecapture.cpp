#include "results/framecapture.h"

#include "os/regularfile.h"
#include "results/capframexjson.h"
#include "results/mangohudlog.h"
#include "results/presentmoncsv.h"

#include <QMap>

#include <cmath>

namespace capturetext {

QList<QByteArray> lines(const QByteArray &data)
{
    const QByteArray text = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    QList<QByteArray> result = text.split('\n');
    for (QByteArray &line : result)
        if (line.endsWith('\r'))
            line.chop(1);
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

QList<QByteArray> cells(const QByteArray &line)
{
    QList<QByteArray> result = line.split(',');
    for (QByteArray &cell : result)
        cell = cell.trimmed();
    return result;
}

bool number(const QByteArray &cell, double *value)
{
    bool ok = false;
    *value = cell.toDouble(&ok);
    return ok && std::isfinite(*value);
}

int column(const QList<QByteArray> &header, const char *name)
{
    for (int i = 0; i < header.size(); ++i)
        if (qstricmp(header.at(i).constData(), name) == 0)
            return i;
    return -1;
}

FrameCapture failed(CaptureFormat format, int line, const QString &why)
{
    FrameCapture capture;
    capture.format = format;
    capture.errorLine = line;
    capture.error = why;
    return capture;
}

} // namespace capturetext

namespace {

const QByteArray QuillmarkHeader = QByteArrayLiteral("run,frame,time_ms");

// Quillmark's own export: "run,frame,time_ms", runs and frames counted from 1.
FrameCapture parseQuillmarkCsv(const QList<QByteArray> &lines)
{
    using namespace capturetext;
    QMap<int, QList<double>> runs;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QList<QByteArray> row = cells(lines.at(i));
        bool runOk = false;
        const int run = row.value(0).toInt(&runOk);
        double ms = 0;
        if (row.size() != 3 || !runOk || run < 1 || !number(row.at(2), &ms))
            return failed(CaptureFormat::Quillmark, i + 1,
                          QStringLiteral("not a record of run, frame and time_ms"));
        runs[run].append(ms);
    }
    FrameCapture capture;
    capture.format = CaptureFormat::Quillmark;
    for (auto it = runs.constBegin(); it != runs.constEnd(); ++it) {
        CaptureRun run;
        run.name = QStringLiteral("Run %1").arg(it.key());
        run.frameTimesMs = it.value();
        for (double ms : it.value())
            run.durationS += ms / 1000.0;
        capture.runs.append(run);
    }
    if (capture.runs.isEmpty())
        return failed(CaptureFormat::Quillmark, 2, QStringLiteral("no frame times"));
    return capture;
}

bool isJson(const QByteArray &data)
{
    const QByteArray text = (data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data).trimmed();
    return text.startsWith('{');
}

} // namespace

FrameCapture parseFrameCapture(const QByteArray &data)
{
    if (isJson(data))
        return parseCapFrameXJson(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data);
    const QList<QByteArray> lines = capturetext::lines(data);
    if (looksLikeMangoHudLog(lines))
        return parseMangoHudLog(lines);
    if (!lines.isEmpty() && lines.first().trimmed() == QuillmarkHeader)
        return parseQuillmarkCsv(lines);
    if (looksLikePresentMonCsv(lines))
        return parsePresentMonCsv(lines);
    return capturetext::failed(CaptureFormat::Quillmark, 1,
                               QStringLiteral("not a MangoHud log, PresentMon CSV, CapFrameX "
                                              "capture or Quillmark frame-time export"));
}

FrameCapture readFrameCapture(const QString &path)
{
    QString error;
    const QByteArray data = regularfile::read(path, MostCaptureBytes, &error);
    if (!error.isEmpty())
        return capturetext::failed(CaptureFormat::Quillmark, 0, error);
    return parseFrameCapture(data);
}

QString captureFormatName(CaptureFormat format)
{
    switch (format) {
    case CaptureFormat::MangoHud:
        return QStringLiteral("MangoHud");
    case CaptureFormat::PresentMon:
        return QStringLiteral("PresentMon");
    case CaptureFormat::CapFrameX:
        return QStringLiteral("CapFrameX");
    case CaptureFormat::Quillmark:
        break;
    }
    return QStringLiteral("Quillmark");
}
