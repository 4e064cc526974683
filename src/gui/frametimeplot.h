#pragma once

#include "results/framestatsrow.h"

#include <QList>
#include <QWidget>

class QChartView;
class QComboBox;

// The frame times of a finished job plotted against the time since its run's first frame,
// in milliseconds over seconds, one line per run, with each run's 99th (dashed) and 99.9th
// (dotted) percentile frame times as horizontal lines in its colour, over the run's length.
// With several jobs a list picks the one shown.
class FrameTimePlot : public QWidget
{
    Q_OBJECT
public:
    explicit FrameTimePlot(const QList<FrameTimesJob> &jobs, QWidget *parent = nullptr);

    void showJob(int index);
    // Writes the plot as it is shown to a PNG file.
    bool saveImage(const QString &path);

private:
    QList<FrameTimesJob> jobs;
    QComboBox *jobList;
    QChartView *chartView;
};
