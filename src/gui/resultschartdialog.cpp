#include "resultschartdialog.h"

#include "dialogs.h"
#include "frametimeplot.h"
#include "results/meanruns.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QDir>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {

const double WhiskerCap = 0.12;       // half the height of a whisker's end, in bar positions
const double BeforeMarkerHalf = 0.32; // half the height of an earlier run's marker
QString beforeName()
{
    return QCoreApplication::translate("Quillmark", "Before (earlier run)");
}
const int ChartWidth = 1200;
const int ChartHeightPerBar = 44;

// A whisker from minimum to maximum at a bar's position: |----|
QLineSeries *whisker(const ChartBar &bar, double position)
{
    auto *line = new QLineSeries;
    line->append(bar.minimum, position - WhiskerCap);
    line->append(bar.minimum, position + WhiskerCap);
    line->append(bar.minimum, position);
    line->append(bar.maximum, position);
    line->append(bar.maximum, position + WhiskerCap);
    line->append(bar.maximum, position - WhiskerCap);
    QPen pen(QColor(40, 40, 40));
    pen.setWidthF(1.6);
    line->setPen(pen);
    return line;
}

// A thin upright line across a bar at its earlier run's mean.
QLineSeries *beforeMarker(double before, double position)
{
    auto *line = new QLineSeries;
    line->append(before, position - BeforeMarkerHalf);
    line->append(before, position + BeforeMarkerHalf);
    QPen pen(QColor(230, 120, 20));
    pen.setWidthF(2.5);
    line->setPen(pen);
    return line;
}

void hideFromLegend(QChart *chart, QAbstractSeries *series)
{
    for (QLegendMarker *marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

// The bars of the means, the first job of the queue on top (the category axis counts from
// the bottom), with their categories' labels; highest: the fastest run's frame rate.
QHorizontalBarSeries *meanBars(const QList<ChartBar> &bars, QStringList *labels, double *highest)
{
    auto *means = new QBarSet(QCoreApplication::translate("Quillmark", "Mean FPS"));
    means->setColor(QColor(70, 130, 180));
    for (auto bar = bars.crbegin(); bar != bars.crend(); ++bar) {
        *means << bar->mean;
        // Each mean says how many runs it was taken over.
        *labels << QCoreApplication::translate("Quillmark", "%1: mean of %2")
                       .arg(bar->label, meanRunsText(bar->runs, bar->warmUpLeftOut));
        *highest = std::max(*highest, bar->maximum);
    }
    auto *series = new QHorizontalBarSeries;
    series->append(means);
    series->setBarWidth(0.6);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(4);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideBase);
    means->setLabelColor(Qt::white);
    return series;
}

// Each job's whisker and its earlier run's marker over the bars; whether any job has one.
bool addWhiskers(QChart *chart, const QList<ChartBar> &bars, QAbstractAxis *values,
                 QAbstractAxis *categories, double *highest)
{
    bool anyBefore = false;
    for (int i = 0; i < int(bars.size()); ++i) {
        const double position = double(bars.size() - 1 - i);
        QList<QLineSeries *> lines = {whisker(bars.at(i), position)};
        if (bars.at(i).before) {
            // One marker names the earlier runs in the legend; the others go unnamed.
            lines << beforeMarker(*bars.at(i).before, position);
            lines.last()->setName(anyBefore ? QString() : beforeName());
            *highest = std::max(*highest, *bars.at(i).before);
        }
        for (QLineSeries *line : lines) {
            chart->addSeries(line);
            line->attachAxis(values);
            line->attachAxis(categories);
            if (line->name().isEmpty())
                hideFromLegend(chart, line);
        }
        anyBefore = anyBefore || bars.at(i).before;
    }
    return anyBefore;
}

QChart *makeChart(const QList<ChartBar> &bars)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    if (bars.isEmpty()) {
        chart->setTitle(
            QCoreApplication::translate("Quillmark", "No finished job has frame rates yet"));
        return chart;
    }
    chart->setTitle(QCoreApplication::translate(
        "Quillmark", "Mean frame rate per job (whiskers: slowest to fastest run)"));

    QStringList labels;
    double highest = 0;
    QHorizontalBarSeries *series = meanBars(bars, &labels, &highest);
    chart->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    categories->append(labels);
    auto *values = new QValueAxis;
    values->setRange(0, highest * 1.08);
    values->applyNiceNumbers();
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setTitleText(QCoreApplication::translate("Quillmark", "Frames per second"));
    chart->addAxis(categories, Qt::AlignLeft);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(categories);
    series->attachAxis(values);

    // The legend explains the markers; without any there is nothing to explain.
    if (addWhiskers(chart, bars, values, categories, &highest)) {
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::AlignBottom);
        values->setRange(0, highest * 1.08);
        values->applyNiceNumbers();
    }
    return chart;
}

} // namespace

ResultsChartDialog::ResultsChartDialog(const QList<ChartBar> &bars,
                                       const QList<FrameTimesJob> &frameJobs, QWidget *parent)
    : QDialog(parent), chartView(new QChartView(makeChart(bars), this))
{
    setWindowTitle(tr("Results chart"));
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumSize(ChartWidth,
                              std::clamp(140 + ChartHeightPerBar * int(bars.size()), 320, 860));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *save = buttons->addButton(tr("Save image..."), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("saveImageButton"));
    connect(save, &QPushButton::clicked, this, &ResultsChartDialog::saveImageClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    if (frameJobs.isEmpty()) {
        layout->addWidget(chartView);
    } else {
        tabs = new QTabWidget(this);
        plot = new FrameTimePlot(frameJobs, tabs);
        tabs->addTab(chartView, tr("Frame rates"));
        tabs->addTab(plot, tr("Frame times"));
        layout->addWidget(tabs);
    }
    layout->addWidget(buttons);
}

void ResultsChartDialog::showFrameTimes(bool on)
{
    if (tabs)
        tabs->setCurrentIndex(on ? 1 : 0);
}

bool ResultsChartDialog::saveImage(const QString &path)
{
    if (tabs && tabs->currentWidget() == plot)
        return plot->saveImage(path);
    return chartView->grab().save(path, "PNG");
}

void ResultsChartDialog::saveImageClicked()
{
    const QString path = Dialogs::current().chooseSaveFile(this, tr("Save chart image"),
                                                           QStringLiteral("quillmark-chart.png"));
    if (path.isEmpty())
        return;
    if (!saveImage(path)) {
        Dialogs::current().showMessage(
            this, tr("The chart could not be saved as %1.").arg(QDir::toNativeSeparators(path)));
    }
}
