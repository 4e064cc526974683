#include "results/capframexjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace {

const char *const ZeroArrays[] = {"MsInPresentAPI",     "MsBetweenDisplayChange",
                                  "MsUntilRenderComplete", "MsUntilDisplayed",
                                  "QPCTime",            "GpuActive",
                                  "CpuActive"};
const char *const ZeroIntArrays[] = {"PresentMode", "AllowsTearing", "SyncInterval"};

QJsonObject captureData(const QList<double> &frameTimesMs)
{
    QJsonArray times, presents, zeros, falses;
    double seconds = 0;
    for (double ms : frameTimesMs) {
        seconds += ms / 1000.0;
        times.append(seconds);
        presents.append(ms);
        zeros.append(0);
        falses.append(false);
    }
    QJsonObject data{{QStringLiteral("TimeInSeconds"), times},
                     {QStringLiteral("MsBetweenPresents"), presents},
                     {QStringLiteral("Dropped"), falses}};
    for (const char *name : ZeroArrays)
        data.insert(QLatin1String(name), zeros);
    for (const char *name : ZeroIntArrays)
        data.insert(QLatin1String(name), zeros);
    return data;
}

int lineAt(const QByteArray &data, int offset)
{
    return int(data.left(offset).count('\n')) + 1;
}

// The numbers of an array, or false when one is none.
bool numbers(const QJsonValue &value, QList<double> *out)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isDouble())
            return false;
        out->append(item.toDouble());
    }
    return true;
}

} // namespace

QByteArray capFrameXJson(const QList<QList<double>> &runsFrameTimesMs, const CapFrameXInfo &info)
{
    QString process = info.processName;
    if (process.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        process.chop(4);
    const QJsonObject sessionInfo{
        {QStringLiteral("AppVersion"), info.appVersion},
        {QStringLiteral("Id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {QStringLiteral("Processor"), info.processor},
        {QStringLiteral("GameName"), info.gameName},
        {QStringLiteral("ProcessName"), process},
        {QStringLiteral("CreationDate"), info.creationDate.toString(Qt::ISODate)},
        {QStringLiteral("OS"), info.os},
        {QStringLiteral("SystemRam"), info.systemRam},
        {QStringLiteral("GPU"), info.gpu},
        {QStringLiteral("Comment"), info.comment}};
    QJsonArray runs;
    for (const QList<double> &run : runsFrameTimesMs)
        runs.append(QJsonObject{{QStringLiteral("PresentMonRuntime"), QString()},
                                {QStringLiteral("CaptureData"), captureData(run)},
                                {QStringLiteral("SensorData"), QJsonValue()}});
    return QJsonDocument(QJsonObject{{QStringLiteral("Info"), sessionInfo},
                                     {QStringLiteral("Runs"), runs}})
        .toJson(QJsonDocument::Compact);
}

QString capFrameXFileName(const QString &processName, const QDateTime &time)
{
    QString process = processName;
    if (process.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        process.chop(4);
    return QStringLiteral("CapFrameX-%1.exe-%2.json")
        .arg(process, time.toString(QStringLiteral("yyyy-MM-ddTHHmmss")));
}

FrameCapture parseCapFrameXJson(const QByteArray &data)
{
    using capturetext::failed;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failed(CaptureFormat::CapFrameX, lineAt(data, parseError.offset),
                      QStringLiteral("not JSON: %1").arg(parseError.errorString()));
    const QJsonObject session = document.object();
    if (!session.value(QStringLiteral("Info")).isObject() ||
        !session.value(QStringLiteral("Runs")).isArray())
        return failed(CaptureFormat::CapFrameX, 1,
                      QStringLiteral("a CapFrameX capture needs the objects Info and Runs"));
    FrameCapture capture;
    capture.format = CaptureFormat::CapFrameX;
    const QJsonObject info = session.value(QStringLiteral("Info")).toObject();
    capture.version = info.value(QStringLiteral("AppVersion")).toString();
    // Quillmark's own captures give its version there, and say so in the comment.
    if (info.value(QStringLiteral("Comment")).toString().startsWith(QuillmarkComment))
        capture.version = QStringLiteral("written by Quillmark ") + capture.version;
    const QJsonArray runs = session.value(QStringLiteral("Runs")).toArray();
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QJsonObject capturedData =
            runs.at(i).toObject().value(QStringLiteral("CaptureData")).toObject();
        QList<double> times, presents;
        if (!numbers(capturedData.value(QStringLiteral("MsBetweenPresents")), &presents) ||
            !numbers(capturedData.value(QStringLiteral("TimeInSeconds")), &times))
            return failed(CaptureFormat::CapFrameX, 1,
                          QStringLiteral("run %1: CaptureData needs the number arrays "
                                         "TimeInSeconds and MsBetweenPresents")
                              .arg(i + 1));
        if (times.size() != presents.size())
            return failed(CaptureFormat::CapFrameX, 1,
                          QStringLiteral("run %1: TimeInSeconds has %2 values, MsBetweenPresents "
                                         "%3")
                              .arg(i + 1)
                              .arg(times.size())
                              .arg(presents.size()));
        CaptureRun run;
        run.name = QStringLiteral("Run %1").arg(i + 1);
        run.frameTimesMs = presents;
        for (double ms : presents)
            run.durationS += ms / 1000.0;
        capture.runs.append(run);
    }
    if (capture.runs.isEmpty())
        return failed(CaptureFormat::CapFrameX, 1, QStringLiteral("Runs holds no run"));
    return capture;
}
