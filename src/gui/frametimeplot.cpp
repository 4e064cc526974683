#include "frametimeplot.h"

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

QLineSeries *percentileLine(const QString &name, double ms, double endSeconds, const QColor &color)
{
    auto *line = new QLineSeries;
    line->setName(QStringLiteral("%1: %2 ms").arg(name, QString::number(ms, 'f', 2)));
    line->append(0, ms);
    line->append(endSeconds, ms);
    QPen pen(color);
    pen.setWidthF(1.5);
    pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    return line;
}

QChart *makePlot(const FrameTimesJob &job)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(QStringLiteral("Frame times: %1").arg(job.label));
    const JobFrameStats stats = jobFrameStats(job.frameTimes.timestamps, job.frameTimes.spans);

    QList<QLineSeries *> series;
    double longest = 0;
    double slowest = 0;
    for (qsizetype run = 0; run < job.frameTimes.spans.size(); ++run) {
        const FrameSpan &span = job.frameTimes.spans.at(run);
        const QList<double> times = frameTimesMs(job.frameTimes.timestamps, span);
        auto *line = new QLineSeries;
        line->setName(QStringLiteral("Run %1").arg(run + 1));
        QPen pen(RunColors.at(run % RunColors.size()));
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
    }
    if (stats.job.low1)
        series << percentileLine(QStringLiteral("99th percentile"), 1000.0 / *stats.job.low1,
                                 longest, QColor(90, 90, 90));
    if (stats.job.low01)
        series << percentileLine(QStringLiteral("99.9th percentile"), 1000.0 / *stats.job.low01,
                                 longest, QColor(0, 0, 0));

    auto *time = new QValueAxis;
    time->setTitleText(QStringLiteral("Time since the run's first frame (s)"));
    time->setRange(0, std::max(longest, 0.001));
    time->applyNiceNumbers();
    auto *frameTime = new QValueAxis;
    frameTime->setTitleText(QStringLiteral("Frame time (ms)"));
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
