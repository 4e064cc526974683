#include "frametimeplot.h"

#include "results/runstats.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLegendMarker>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {

const QList<QColor> RunColors = {QColor(31, 119, 180), QColor(255, 127, 14),  QColor(44, 160, 44),
                                 QColor(214, 39, 40),  QColor(148, 103, 189), QColor(140, 86, 75)};

// A run's percentile frame time across the plot, dashed (99th) or dotted (99.9th) in the
// run's colour: "Run 2 99th percentile: 25.10 ms (1 % low 39.84)".
QLineSeries *percentileLine(int run, bool ninetyNinth, const LowFigure &low, double endSeconds,
                            const QColor &color)
{
    auto *line = new QLineSeries;
    const double ms = 1000.0 / *low;
    line->setName(QCoreApplication::translate("Quillmark", "Run %1 %2 percentile: %3 ms (%4 %5)%6")
                      .arg(run + 1)
                      .arg(ninetyNinth ? QStringLiteral("99th") : QStringLiteral("99.9th"),
                           QString::number(ms, 'f', 2),
                           ninetyNinth ? QCoreApplication::translate("Quillmark", "1 % low")
                                       : QCoreApplication::translate("Quillmark", "0.1 % low"),
                           formatFps(*low),
                           low.lowConfidence
                               ? QCoreApplication::translate("Quillmark", ", low confidence")
                               : QString()));
    line->append(0, ms);
    line->append(endSeconds, ms);
    QPen pen(color);
    pen.setWidthF(1.5);
    pen.setStyle(ninetyNinth ? Qt::DashLine : Qt::DotLine);
    line->setPen(pen);
    return line;
}

QChart *makePlot(const FrameTimesJob &job)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(QCoreApplication::translate("Quillmark", "Frame times: %1").arg(job.label));
    const JobFrameStats stats = jobFrameStats(job.frameTimes.timestamps, job.frameTimes.spans);

    QList<QLineSeries *> series;
    QList<QLineSeries *> percentiles;
    double longest = 0;
    double slowest = 0;
    for (qsizetype run = 0; run < job.frameTimes.spans.size(); ++run) {
        const FrameSpan &span = job.frameTimes.spans.at(run);
        const QList<double> times = frameTimesMs(job.frameTimes.timestamps, span);
        const QColor color = RunColors.at(run % RunColors.size());
        auto *line = new QLineSeries;
        line->setName(run == 0 && job.warmUpLeftOut && job.frameTimes.spans.size() > 1
                          ? QCoreApplication::translate(
                                "Quillmark", "Run 1 (warm-up, left out of the job's figures)")
                          : QCoreApplication::translate("Quillmark", "Run %1").arg(run + 1));
        QPen pen(color);
        pen.setWidthF(1.0);
        line->setPen(pen);
        // Each frame time at the moment its frame was presented, from the run's first frame.
        double at = 0;
        for (double ms : times) {
            at += ms / 1000.0;
            line->append(at, ms);
            slowest = std::max(slowest, ms);
        }
        longest = std::max(longest, at);
        series << line;
        const FrameStats &figures = stats.runs.at(run);
        if (figures.low1)
            percentiles << percentileLine(int(run), true, figures.low1, at, color);
        if (figures.low01)
            percentiles << percentileLine(int(run), false, figures.low01, at, color);
    }
    series += percentiles;

    auto *time = new QValueAxis;
    time->setTitleText(
        QCoreApplication::translate("Quillmark", "Time since the run's first frame (s)"));
    time->setRange(0, std::max(longest, 0.001));
    time->applyNiceNumbers();
    auto *frameTime = new QValueAxis;
    frameTime->setTitleText(QCoreApplication::translate("Quillmark", "Frame time (ms)"));
    frameTime->setRange(0, std::max(slowest * 1.05, 0.001));
    frameTime->applyNiceNumbers();
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(frameTime, Qt::AlignLeft);
    for (QLineSeries *line : std::as_const(series)) {
        chart->addSeries(line);
        line->attachAxis(time);
        line->attachAxis(frameTime);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

} // namespace

FrameTimePlot::FrameTimePlot(const QList<FrameTimesJob> &frameJobs, QWidget *parent)
    : QWidget(parent), jobs(frameJobs), jobList(new QComboBox(this)),
      chartView(new QChartView(this))
{
    chartView->setRenderHint(QPainter::Antialiasing);
    jobList->setObjectName(QStringLiteral("frameTimesJob"));
    for (const FrameTimesJob &job : jobs)
        jobList->addItem(job.label);
    jobList->setVisible(jobs.size() > 1);
    connect(jobList, &QComboBox::currentIndexChanged, this, &FrameTimePlot::showJob);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(jobList);
    layout->addWidget(chartView);
    showJob(0);
}

void FrameTimePlot::showJob(int index)
{
    if (index < 0 || index >= jobs.size())
        return;
    QChart *old = chartView->chart();
    chartView->setChart(makePlot(jobs.at(index)));
    delete old;
}

bool FrameTimePlot::saveImage(const QString &path)
{
    return chartView->grab().save(path, "PNG");
}
