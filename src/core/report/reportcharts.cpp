#include "report/reportcharts.h"

#include "report/htmltext.h"
#include "results/runstats.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// The frame-time plot's frame: a margin for the time labels on the left, the drawing area,
// a line for the frame count below.
constexpr int PlotLeft = 40;
constexpr int PlotTop = 8;
constexpr int PlotHeight = 120;
constexpr int PlotWidth = PlotLeft + PlotColumns + 8;
constexpr int PlotFullHeight = PlotTop + PlotHeight + 22;

QString number(double value)
{
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 1);
}

QString msText(double ms)
{
    return QLocale::c().toString(ms, 'f', ms < 10 && ms != std::floor(ms) ? 1 : 0);
}

} // namespace

double niceCeiling(double value)
{
    if (!(value > 0))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (value <= step * power * (1 + 1e-9))
            return step * power;
    }
    return 10 * power;
}

QList<PlotPoint> thinnedFrameTimes(const QList<double> &frameTimesMs, int columns)
{
    const qsizetype count = frameTimesMs.size();
    QList<PlotPoint> points;
    if (count <= columns) {
        for (qsizetype i = 0; i < count; ++i)
            points << PlotPoint{int(i), frameTimesMs.at(i)};
        return points;
    }
    // Frame i stands in column i * columns / count, as the plot places it.
    points.reserve(2 * columns);
    qsizetype first = 0;
    while (first < count) {
        const qsizetype column = first * columns / count;
        qsizetype fastest = first;
        qsizetype slowest = first;
        qsizetype i = first + 1;
        for (; i < count && i * columns / count == column; ++i) {
            if (frameTimesMs.at(i) < frameTimesMs.at(fastest))
                fastest = i;
            if (frameTimesMs.at(i) > frameTimesMs.at(slowest))
                slowest = i;
        }
        const qsizetype a = std::min(fastest, slowest);
        const qsizetype b = std::max(fastest, slowest);
        points << PlotPoint{int(a), frameTimesMs.at(a)};
        if (b != a)
            points << PlotPoint{int(b), frameTimesMs.at(b)};
        first = i;
    }
    return points;
}

namespace {

// A frame-time plot's scales: milliseconds from 0 to top upwards, frames across.
struct FramePlotScale
{
    double top = 1;
    qsizetype count = 0;

    int yOf(double ms) const
    {
        return PlotTop + int(std::lround((1 - std::min(ms, top) / top) * PlotHeight));
    }
    int xOf(int frame) const
    {
        return PlotLeft + (count <= PlotColumns
                               ? int(frame * PlotColumns / std::max<qsizetype>(count, 1))
                               : int(qint64(frame) * PlotColumns / count));
    }
};

// Grid and time labels: 0, half and the top of the scale; then the axes' names.
QString frameTimeGrid(const FramePlotScale &scale)
{
    QString svg;
    for (double ms : {0.0, scale.top / 2, scale.top}) {
        const int y = scale.yOf(ms);
        svg += QStringLiteral("<path class=\"grid\" d=\"M%1 %2h%3\"/>"
                              "<text class=\"tick\" x=\"%4\" y=\"%5\">%6</text>")
                   .arg(PlotLeft)
                   .arg(y)
                   .arg(PlotColumns)
                   .arg(PlotLeft - 4)
                   .arg(y + 4)
                   .arg(msText(ms));
    }
    return svg + QStringLiteral("<text class=\"axis\" x=\"%1\" y=\"%2\">ms</text>"
                                "<text class=\"axis\" x=\"%3\" y=\"%4\">%5 frames</text>")
                     .arg(PlotLeft - 4)
                     .arg(PlotTop + PlotHeight + 18)
                     .arg(PlotLeft + PlotColumns)
                     .arg(PlotTop + PlotHeight + 18)
                     .arg(scale.count);
}

// The line, in relative steps between whole units: short enough for hundreds of plots.
QString frameTimeLine(const FramePlotScale &scale, const QList<PlotPoint> &points)
{
    if (points.isEmpty())
        return QString();
    QString path;
    path.reserve(points.size() * 6);
    int x = scale.xOf(points.first().frame);
    int y = scale.yOf(points.first().ms);
    path += QStringLiteral("M%1 %2").arg(x).arg(y);
    for (qsizetype i = 1; i < points.size(); ++i) {
        const int nextX = scale.xOf(points.at(i).frame);
        const int nextY = scale.yOf(points.at(i).ms);
        if (nextX == x)
            path += QLatin1Char('v') + QString::number(nextY - y);
        else
            path += QLatin1Char('l') + QString::number(nextX - x) +
                    (nextY - y < 0 ? QString() : QStringLiteral(" ")) + QString::number(nextY - y);
        x = nextX;
        y = nextY;
    }
    return QStringLiteral("<path class=\"line\" d=\"%1\"/>").arg(path);
}

// The lows as dashed lines at the frame time of their frame rate, named in a legend under the
// plot: a swatch of each line's dash and colour with its figure, two to a row where the
// texts are short enough, so that no name stands on the data or on another however close
// the lows are.
struct LowsDrawing
{
    QString svg;
    int legendHeight = 0;
};

constexpr int LegendRow = 14;
constexpr int LegendTop = PlotFullHeight + 2;

LowsDrawing frameTimeLows(const FramePlotScale &scale, const QList<ReportFigure> &lows)
{
    QList<qsizetype> shown;
    qsizetype longest = 0;
    for (qsizetype i = 0; i < lows.size(); ++i) {
        if (lows.at(i).fps && *lows.at(i).fps > 0) {
            shown << i;
            longest = std::max(longest, lows.at(i).name.size() + 12);
        }
    }
    // A 10 px label's characters are about 6 units wide; a column holds its swatch too.
    constexpr int Swatch = 22;
    const int columns = longest * 6 + Swatch <= PlotColumns / 2 ? 2 : 1;
    QString lines;
    QString legend;
    for (qsizetype n = 0; n < shown.size(); ++n) {
        const ReportFigure &low = lows.at(shown.at(n));
        const int lowClass = int(shown.at(n)) + 1;
        lines += QStringLiteral("<path class=\"low low%1\" d=\"M%2 %3h%4\"/>")
                     .arg(lowClass)
                     .arg(PlotLeft)
                     .arg(scale.yOf(1000.0 / *low.fps))
                     .arg(PlotColumns);
        const int x = PlotLeft + int(n % columns) * (PlotColumns / 2);
        const int y = LegendTop + int(n / columns) * LegendRow + 10;
        legend += QStringLiteral("<path class=\"low low%1\" d=\"M%2 %3h16\"/>"
                                 "<text class=\"lowtext lowtext%1\" x=\"%4\" y=\"%5\">%6 %7 "
                                 "FPS</text>")
                      .arg(lowClass)
                      .arg(x)
                      .arg(y - 3)
                      .arg(x + Swatch)
                      .arg(y)
                      .arg(htmlEscaped(low.name), formatFps(*low.fps));
    }
    const int rows = int((shown.size() + columns - 1) / columns);
    return {lines + legend, rows > 0 ? rows * LegendRow + 4 : 0};
}

} // namespace

QString frameTimePlotSvg(const QList<double> &frameTimesMs, const QList<ReportFigure> &lows,
                         const QString &title)
{
    double slowest = 0;
    for (double ms : frameTimesMs)
        slowest = std::max(slowest, ms);
    const FramePlotScale scale{niceCeiling(slowest), frameTimesMs.size()};
    const LowsDrawing drawnLows = frameTimeLows(scale, lows);
    QString svg = QStringLiteral("<svg class=\"plot\" viewBox=\"0 0 %1 %2\" role=\"img\">"
                                 "<title>%3</title>")
                      .arg(PlotWidth)
                      .arg(PlotFullHeight + drawnLows.legendHeight)
                      .arg(htmlEscaped(title));
    svg += frameTimeGrid(scale);
    svg += frameTimeLine(scale, thinnedFrameTimes(frameTimesMs, PlotColumns));
    svg += drawnLows.svg;
    return svg + QStringLiteral("</svg>");
}

namespace {

// A trace as a path of absolute points, x by the run's seconds, y on a scale from 0 to top.
QString tracePath(const SensorTrace &trace, double seconds, double top)
{
    QString path;
    for (const auto &[at, value] : trace.points) {
        const int x = PlotLeft + int(std::lround(at / seconds * PlotColumns));
        const int y = PlotTop + int(std::lround((1 - std::min(value, top) / top) * PlotHeight));
        path += (path.isEmpty() ? QLatin1Char('M') : QLatin1Char('L')) + QString::number(x) +
                QLatin1Char(' ') + QString::number(y);
    }
    return path;
}

double traceMax(const SensorTrace &trace)
{
    double most = trace.limit.value_or(0);
    for (const auto &point : trace.points)
        most = std::max(most, point.second);
    return most;
}

} // namespace

namespace {

// The sensor plot's grid at 0, half and the top, labelled with the clock's scale on the left
// and the temperature's on the right where each has points.
QString sensorGrid(const SensorTrace &clock, const SensorTrace &temperature, double clockTop,
                   double temperatureTop)
{
    QString svg;
    for (double share : {0.0, 0.5, 1.0}) {
        const int y = PlotTop + int(std::lround((1 - share) * PlotHeight));
        svg += QStringLiteral("<path class=\"grid\" d=\"M%1 %2h%3\"/>")
                   .arg(PlotLeft)
                   .arg(y)
                   .arg(PlotColumns);
        if (!clock.points.isEmpty())
            svg += QStringLiteral("<text class=\"tick\" x=\"%1\" y=\"%2\">%3</text>")
                       .arg(PlotLeft - 4)
                       .arg(y + 4)
                       .arg(msText(share * clockTop));
        if (!temperature.points.isEmpty())
            svg += QStringLiteral("<text class=\"tick2\" x=\"%1\" y=\"%2\">%3</text>")
                       .arg(PlotLeft + PlotColumns + 4)
                       .arg(y + 4)
                       .arg(msText(share * temperatureTop));
    }
    return svg;
}

} // namespace

QString sensorPlotSvg(const SensorTrace &clock, const SensorTrace &temperature,
                      const QString &title)
{
    constexpr int Right = 44; // the temperature scale's labels
    double seconds = 1;
    for (const SensorTrace *trace : {&clock, &temperature}) {
        if (!trace->points.isEmpty())
            seconds = std::max(seconds, trace->points.last().first);
    }
    const double clockTop = niceCeiling(traceMax(clock));
    const double temperatureTop = niceCeiling(traceMax(temperature));
    QString svg = QStringLiteral("<svg class=\"plot\" viewBox=\"0 0 %1 %2\" role=\"img\">"
                                 "<title>%3</title>")
                      .arg(PlotLeft + PlotColumns + Right)
                      .arg(PlotFullHeight)
                      .arg(htmlEscaped(title));
    svg += sensorGrid(clock, temperature, clockTop, temperatureTop);
    svg += QStringLiteral("<text class=\"axis\" x=\"%1\" y=\"%2\">%3</text>"
                          "<text class=\"axis\" x=\"%4\" y=\"%2\">%5 s</text>"
                          "<text class=\"tick2\" x=\"%6\" y=\"%2\">%7</text>")
               .arg(PlotLeft - 4)
               .arg(PlotTop + PlotHeight + 18)
               .arg(htmlEscaped(clock.unit))
               .arg(PlotLeft + PlotColumns)
               .arg(msText(seconds))
               .arg(PlotLeft + PlotColumns + 4)
               .arg(htmlEscaped(temperature.unit));
    if (temperature.limit && *temperature.limit > 0) {
        const int y =
            PlotTop +
            int(std::lround((1 - std::min(*temperature.limit, temperatureTop) / temperatureTop) *
                            PlotHeight));
        svg += QStringLiteral("<path class=\"low low1\" d=\"M%1 %2h%3\"/>")
                   .arg(PlotLeft)
                   .arg(y)
                   .arg(PlotColumns);
    }
    if (!clock.points.isEmpty())
        svg += QStringLiteral("<path class=\"line\" d=\"%1\"/>")
                   .arg(tracePath(clock, seconds, clockTop));
    if (!temperature.points.isEmpty())
        svg += QStringLiteral("<path class=\"line2\" d=\"%1\"/>")
                   .arg(tracePath(temperature, seconds, temperatureTop));
    return svg + QStringLiteral("</svg>");
}

QString meanBarSvg(double mean, double minimum, double maximum, double scaleMax,
                   const QString &title)
{
    constexpr int Width = 600;
    const auto xOf = [scaleMax](double fps) {
        return scaleMax > 0 ? std::clamp(fps / scaleMax, 0.0, 1.0) * Width : 0.0;
    };
    const QString low = number(std::round(xOf(minimum) * 10) / 10);
    const QString high = number(std::round(xOf(maximum) * 10) / 10);
    // One pass over every placeholder: the title may hold "%1" itself. Outside text goes into
    // the title element only, never into an attribute.
    return QStringLiteral("<svg class=\"bar\" viewBox=\"0 0 %1 20\" preserveAspectRatio=\"none\" "
                          "role=\"img\"><title>%2</title>"
                          "<rect class=\"mean\" x=\"0\" y=\"3\" width=\"%3\" height=\"14\"/>"
                          "<path class=\"range\" d=\"M%4 10H%5M%4 5V15M%5 5V15\"/></svg>")
        .arg(QString::number(Width), htmlEscaped(title), number(std::round(xOf(mean) * 10) / 10),
             low, high);
}
