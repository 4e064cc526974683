#include "report/resultschart.h"

#include "report/htmltext.h"
#include "report/reportcharts.h"
#include "results/meanruns.h"
#include "results/runstats.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr double MinimumWidth = 1200;
constexpr double PlotWidthAtLeast = 720;
constexpr int BarPitch = 44;  // the height each job takes
constexpr int BarHeight = 26; // the bar within it
constexpr int Top = 48;       // below the title
constexpr int Right = 40;
constexpr int AxisSpace = 56; // the value axis, its labels and its title
constexpr int LegendSpace = 28;
constexpr int Ticks = 5;
const char *const BarColour = "#4682b4";
const char *const WhiskerColour = "#282828";
const char *const BeforeColour = "#e67814";

QString px(double value)
{
    return QString::number(std::round(value * 10) / 10, 'f', 1);
}

QString text(double x, double y, const QString &content, const QString &attributes)
{
    return QStringLiteral("<text x=\"%1\" y=\"%2\" %3>%4</text>\n")
        .arg(px(x), px(y), attributes, htmlEscaped(content));
}

QString barLabel(const ChartBar &bar)
{
    return QStringLiteral("%1: mean of %2")
        .arg(bar.label, meanRunsText(bar.runs, bar.warmUpLeftOut));
}

// Where the chart's parts go: the labels' column, the plot beside it and the value scale.
struct BarLayout
{
    bool anyBefore = false;
    double left = 0;
    double chartWidth = 0;
    int height = 0;
    double plotWidth = 0;
    double scaleMax = 1;
    double plotBottom = 0;

    double xOf(double fps) const { return left + std::clamp(fps / scaleMax, 0.0, 1.0) * plotWidth; }
};

BarLayout layoutOf(const QList<ChartBar> &bars)
{
    BarLayout layout;
    layout.anyBefore =
        std::any_of(bars.begin(), bars.end(), [](const ChartBar &bar) { return bar.before; });
    // The labels take what their longest needs; the bars keep a plot at least PlotWidthAtLeast
    // wide beside them.
    qsizetype longest = 0;
    double highest = 0;
    for (const ChartBar &bar : bars) {
        longest = std::max(longest, barLabel(bar).size());
        highest = std::max({highest, bar.maximum, bar.before.value_or(0.0)});
    }
    layout.left = std::max(120.0, 16 + 6.8 * double(longest));
    layout.chartWidth = std::ceil(std::max(MinimumWidth, layout.left + PlotWidthAtLeast + Right));
    layout.height = Top + BarPitch * std::max<int>(1, int(bars.size())) + AxisSpace +
                    (layout.anyBefore ? LegendSpace : 0);
    layout.plotWidth = layout.chartWidth - layout.left - Right;
    layout.scaleMax = niceCeiling(highest * 1.08);
    layout.plotBottom = Top + BarPitch * double(bars.size());
    return layout;
}

// The value axis: grid lines and their labels, then its title.
QString valueAxis(const BarLayout &layout)
{
    QString svg;
    for (int tick = 0; tick <= Ticks; ++tick) {
        const double value = layout.scaleMax * tick / Ticks;
        const double x = layout.xOf(value);
        svg +=
            QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"#dddddd\"/>\n")
                .arg(px(x), px(Top), px(layout.plotBottom));
        svg += text(x, layout.plotBottom + 16, QString::number(value, 'f', 0),
                    QStringLiteral("text-anchor=\"middle\" fill=\"#444444\""));
    }
    return svg + text(layout.left + layout.plotWidth / 2, layout.plotBottom + 38,
                      QStringLiteral("Frames per second"),
                      QStringLiteral("text-anchor=\"middle\""));
}

// One job's row: its label, its bar with the mean, the whiskers from its slowest to its
// fastest run, and the marker of its earlier run's mean.
QString barRow(const BarLayout &layout, const ChartBar &bar, qsizetype row)
{
    const double middle = Top + BarPitch * (double(row) + 0.5);
    const double top = middle - BarHeight / 2.0;
    const double left = layout.left;
    QString svg = text(left - 8, middle + 4, barLabel(bar), QStringLiteral("text-anchor=\"end\""));
    svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
               .arg(px(left), px(top), px(layout.xOf(bar.mean) - left), px(BarHeight),
                    QLatin1String(BarColour));
    svg += text(left + 6, middle + 4, formatFps(bar.mean), QStringLiteral("fill=\"#ffffff\""));
    const double low = layout.xOf(bar.minimum);
    const double high = layout.xOf(bar.maximum);
    const double cap = BarHeight * 0.23;
    svg += QStringLiteral("<path d=\"M%1 %2H%3M%1 %4V%5M%3 %4V%5\" stroke=\"%6\" "
                          "stroke-width=\"1.6\" fill=\"none\"/>\n")
               .arg(px(low), px(middle), px(high), px(middle - cap), px(middle + cap),
                    QLatin1String(WhiskerColour));
    if (bar.before) {
        const double x = layout.xOf(*bar.before);
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"%4\" "
                              "stroke-width=\"2.5\"/>\n")
                   .arg(px(x), px(middle - BarHeight * 0.6), px(middle + BarHeight * 0.6),
                        QLatin1String(BeforeColour));
    }
    return svg;
}

// The legend explains the earlier runs' markers.
QString beforeLegend(const BarLayout &layout)
{
    const double y = layout.plotBottom + AxisSpace + 10;
    const double x = layout.chartWidth / 2.0 - 80;
    return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"%4\" "
                          "stroke-width=\"2.5\"/>\n")
               .arg(px(x), px(y - 8), px(y + 4), QLatin1String(BeforeColour)) +
           text(x + 8, y + 2, QStringLiteral("Before (earlier run)"), QString());
}

} // namespace

QString resultsChartSvg(const QList<ChartBar> &bars)
{
    const BarLayout layout = layoutOf(bars);
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                 "height=\"%2\" viewBox=\"0 0 %1 %2\" "
                                 "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
                                 "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n")
                      .arg(layout.chartWidth)
                      .arg(layout.height);
    const QString title =
        bars.isEmpty()
            ? QStringLiteral("No finished job has frame rates yet")
            : QStringLiteral("Mean frame rate per job (whiskers: slowest to fastest run)");
    svg += text(layout.chartWidth / 2.0, 28, title,
                QStringLiteral("text-anchor=\"middle\" font-size=\"15\""));
    if (bars.isEmpty())
        return svg + QStringLiteral("</svg>\n");
    svg += valueAxis(layout);
    for (qsizetype i = 0; i < bars.size(); ++i)
        svg += barRow(layout, bars.at(i), i);
    svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"#444444\"/>\n")
               .arg(px(layout.left), px(Top), px(layout.plotBottom));
    // Without any earlier run's marker there is nothing to explain.
    if (layout.anyBefore)
        svg += beforeLegend(layout);
    return svg + QStringLiteral("</svg>\n");
}
