#pragma once

// The queue's progress in the window: a bar in the free space of the "benchmark" group's
// button row with the jobs done and the running job's run, and below the table, left of
// "Begin Benchmark", the time left and when the queue will finish. Both appear with the
// first run and keep the last run's end until the next begins.
#include "run/runsummary.h"
#include "run/timeleft.h"

class QLabel;
class QProgressBar;
class QWidget;

class RunProgressView
{
public:
    // Places its widgets in the "benchmark" group box.
    explicit RunProgressView(QWidget *benchmarkBox);

    void show(const QueueProgress &progress);
    // The run has ended: the jobs it did and how long it took.
    void showEnd(const RunSummary &summary);

    QProgressBar *bar = nullptr;
    QLabel *timeLeft = nullptr;

private:
    QueueProgress last;
};
