#pragma once

#include "results/framestatsrow.h"
#include "results/tabletext.h"

#include <QDialog>
#include <QList>

class FrameTimePlot;
class QChartView;
class QTabWidget;

// The mean frame rate of every finished job as a horizontal bar, labelled by the job's
// description, with a whisker from its slowest to its fastest run. "Save image..." writes
// the chart as PNG. When jobs have frame times, a second tab plots them (FrameTimePlot), and
// "Save image..." saves the tab shown.
class ResultsChartDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ResultsChartDialog(const QList<ChartBar> &bars,
                                const QList<FrameTimesJob> &frameJobs = {},
                                QWidget *parent = nullptr);

    // The frame-time tab, when there is one.
    FrameTimePlot *frameTimePlot() const { return plot; }
    // Shows the frame-time tab (true) or the bar chart.
    void showFrameTimes(bool on);

    // Writes the chart (or the frame-time plot) as it is shown to a PNG file.
    bool saveImage(const QString &path);

private:
    void saveImageClicked();

    QChartView *chartView;
    QTabWidget *tabs = nullptr;
    FrameTimePlot *plot = nullptr;
};
