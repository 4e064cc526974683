#pragma once

#include "results/tabletext.h"

#include <QDialog>
#include <QList>

class QChartView;

// The mean frame rate of every finished job as a horizontal bar, labelled by the job's
// description, with a whisker from its slowest to its fastest run. "Save image..." writes
// the chart as PNG.
class ResultsChartDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ResultsChartDialog(const QList<ChartBar> &bars, QWidget *parent = nullptr);

    // Writes the chart as it is shown to a PNG file.
    bool saveImage(const QString &path);

private:
    void saveImageClicked();

    QChartView *chartView;
};
