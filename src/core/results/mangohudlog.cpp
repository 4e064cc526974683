#include "results/mangohudlog.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QByteArray SystemHeader = QByteArrayLiteral("os,cpu,gpu,ram,kernel,driver,cpuscheduler");
const QByteArray MetricsHeader =
    QByteArrayLiteral("fps,frametime,cpu_load,cpu_power,gpu_load,cpu_temp,gpu_temp,"
                      "gpu_core_clock,gpu_mem_clock,gpu_vram_used,gpu_power,ram_used,swap_used,"
                      "process_rss,cpu_mhz,elapsed");

// fps x frametime is 1000 with milliseconds and 1 000 000 with microseconds: the products'
// median above the geometric middle of the two means microseconds.
constexpr double MicrosecondProducts = 31622.8;

// Rows whose frame times add up to less than half the time their elapsed column spans are
// samples of the frame time, not every frame.
constexpr double PerFrameShare = 0.5;

QString systemValue(const QString &text)
{
    QString value = text;
    value.remove(QLatin1Char(',')).remove(QLatin1Char('"'));
    value.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return value.trimmed();
}

QString sensorCells(const MangoHudSensors &s)
{
    return QStringList{s.cpuLoad,     s.cpuPower,    s.gpuLoad,   s.cpuTemp, s.gpuTemp,
                       s.gpuCoreClock, s.gpuMemClock, s.gpuVramUsed, s.gpuPower, s.ramUsed,
                       s.swapUsed,    s.processRss,  s.cpuMhz}
        .join(QLatin1Char(','));
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Where the system header and the metrics header stand, and the version a preamble names.
struct Layout
{
    int metricsHeader = -1;
    QString version;
};

Layout layoutOf(const QList<QByteArray> &lines)
{
    Layout layout;
    int system = 0;
    if (!lines.isEmpty() && lines.first() == "v1") {
        layout.version = lines.size() > 1 ? QString::fromUtf8(lines.at(1)).trimmed() : QString();
        system = 3;
    }
    // The header is the first line after the system values with a frametime or fps cell: the
    // preamble puts a line of dashes between them.
    for (int i = system + 2; i < std::min<int>(int(lines.size()), system + 5); ++i) {
        const QList<QByteArray> cells = capturetext::cells(lines.at(i));
        if (capturetext::column(cells, "frametime") >= 0 || capturetext::column(cells, "fps") >= 0) {
            layout.metricsHeader = i;
            break;
        }
    }
    return layout;
}

QString versionOfHeader(const QList<QByteArray> &header, FrameTimeUnit unit)
{
    if (capturetext::column(header, "cpu_mhz") >= 0)
        return QStringLiteral("0.8.2 or later");
    if (capturetext::column(header, "cpu_power") >= 0)
        return QStringLiteral("0.8.0 or 0.8.1");
    if (capturetext::column(header, "swap_used") >= 0)
        return QStringLiteral("0.7");
    if (capturetext::column(header, "frametime") < 0)
        return QStringLiteral("0.6.7 or earlier");
    return unit == FrameTimeUnit::Microseconds ? QStringLiteral("0.6.8")
                                               : QStringLiteral("0.6.9");
}

} // namespace

QByteArray mangoHudLog(const QList<double> &frameTimesMs, const MangoHudSystem &system,
                       const QList<MangoHudSensors> &sensors)
{
    QString text = QString::fromLatin1(SystemHeader) + QLatin1Char('\n');
    text += QStringList{systemValue(system.os), systemValue(system.cpu), systemValue(system.gpu),
                        systemValue(system.ram), systemValue(system.kernel),
                        systemValue(system.driver), systemValue(system.cpuScheduler)}
                .join(QLatin1Char(',')) +
            QLatin1Char('\n');
    text += QString::fromLatin1(MetricsHeader) + QLatin1Char('\n');
    const QString noSensors = sensorCells({});
    double elapsedMs = 0;
    for (qsizetype i = 0; i < frameTimesMs.size(); ++i) {
        const double ms = frameTimesMs.at(i);
        elapsedMs += ms;
        text += QString::number(ms > 0 ? 1000.0 / ms : 0.0, 'f', 4) + QLatin1Char(',') +
                QString::number(ms, 'f', 6) + QLatin1Char(',') +
                (i < sensors.size() ? sensorCells(sensors.at(i)) : noSensors) + QLatin1Char(',') +
                QString::number(qint64(std::llround(elapsedMs * 1e6))) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QString mangoHudFileName(const QString &program, const QString &timestamp)
{
    return program + QLatin1Char('_') + timestamp + QStringLiteral(".csv");
}

bool looksLikeMangoHudLog(const QList<QByteArray> &lines)
{
    if (lines.isEmpty())
        return false;
    if (lines.first() == "v1")
        return lines.size() > 3 && lines.at(3).startsWith("os,cpu,gpu");
    return lines.first().startsWith("os,cpu,gpu");
}

FrameCapture parseMangoHudLog(const QList<QByteArray> &lines)
{
    using namespace capturetext;
    const Layout layout = layoutOf(lines);
    if (layout.metricsHeader < 0)
        return failed(CaptureFormat::MangoHud, std::min<int>(int(lines.size()), 3),
                      QStringLiteral("no header with a frametime column after the system lines"));
    const QList<QByteArray> header = cells(lines.at(layout.metricsHeader));
    const int frametime = column(header, "frametime");
    const int fps = column(header, "fps");
    const int elapsed = column(header, "elapsed");
    if (frametime < 0)
        return failed(CaptureFormat::MangoHud, layout.metricsHeader + 1,
                      QStringLiteral("the header has no frametime column (MangoHud 0.6.7 or "
                                     "earlier logged only fps)"));

    FrameCapture capture;
    capture.format = CaptureFormat::MangoHud;
    QList<double> times, products;
    double firstElapsed = 0, lastElapsed = 0;
    int elapsedRows = 0;
    for (int i = layout.metricsHeader + 1; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QList<QByteArray> row = cells(lines.at(i));
        if (row.size() < header.size()) {
            if (i == lines.size() - 1) { // the last row, cut short as the game was ended
                ++capture.skippedRows;
                continue;
            }
            return failed(CaptureFormat::MangoHud, i + 1,
                          QStringLiteral("%1 cells where the header has %2")
                              .arg(row.size())
                              .arg(header.size()));
        }
        double value = 0;
        if (!number(row.at(frametime), &value)) {
            if (row.at(frametime).isEmpty() || row.at(frametime) == "NA") {
                ++capture.skippedRows;
                continue;
            }
            return failed(CaptureFormat::MangoHud, i + 1,
                          QStringLiteral("frametime \"%1\" is not a number")
                              .arg(QString::fromUtf8(row.at(frametime).left(40))));
        }
        times.append(value);
        double rate = 0;
        if (fps >= 0 && number(row.at(fps), &rate) && rate > 0 && value > 0)
            products.append(rate * value);
        double at = 0;
        if (elapsed >= 0 && number(row.at(elapsed), &at)) {
            if (elapsedRows++ == 0)
                firstElapsed = at;
            lastElapsed = at;
        }
    }
    if (times.isEmpty())
        return failed(CaptureFormat::MangoHud, layout.metricsHeader + 2,
                      QStringLiteral("no rows with a frame time"));

    const bool micro = products.isEmpty() ? median(times) > 1000.0
                                          : median(products) > MicrosecondProducts;
    capture.unit = micro ? FrameTimeUnit::Microseconds : FrameTimeUnit::Milliseconds;
    if (micro)
        for (double &t : times)
            t /= 1000.0;
    capture.version = layout.version.isEmpty() ? versionOfHeader(header, capture.unit)
                                               : layout.version;

    CaptureRun run;
    run.name = QStringLiteral("Run 1");
    run.frameTimesMs = times;
    double total = 0;
    for (qsizetype i = 1; i < times.size(); ++i)
        total += times.at(i);
    const double spanMs = (lastElapsed - firstElapsed) / 1e6;
    if (elapsedRows >= 2 && spanMs > 0 && total < PerFrameShare * spanMs) {
        capture.perFrame = false;
        capture.sampleIntervalMs = spanMs / double(elapsedRows - 1);
        run.durationS = spanMs / 1000.0;
    } else {
        run.durationS = (total + times.first()) / 1000.0;
    }
    capture.runs.append(run);
    return capture;
}
