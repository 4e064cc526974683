/*
 * Fills one bar and one label from the queue's progress during a run and from the run's summary
 * afterwards. show() stores what it is given, and showEnd() takes the job counts from that copy,
 * so the last progress has to reach show() first.
 */
#include "runprogressview.h"

#include <QDateTime>
#include <QLabel>
#include <QProgressBar>

RunProgressView::RunProgressView(QWidget *benchmarkBox)
{
    // The group box is the parent and deletes both widgets.
    bar = new QProgressBar(benchmarkBox);
    bar->setObjectName(QStringLiteral("queueProgress"));
    bar->setGeometry(330, 20, 231, 23);
    bar->setAlignment(Qt::AlignCenter);
    bar->hide();
    timeLeft = new QLabel(benchmarkBox);
    timeLeft->setObjectName(QStringLiteral("queueTimeLeft"));
    timeLeft->setGeometry(10, 248, 161, 35);
    timeLeft->setWordWrap(true);
    timeLeft->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    timeLeft->hide();
}

void RunProgressView::show(const QueueProgress &progress)
{
    // Stored before the active check, so an inactive progress still updates the counts for
    // showEnd().
    last = progress;
    if (!progress.active)
        return; // the end is shown by showEnd()
    const QDateTime now = QDateTime::currentDateTime();
    // A total of 0 gives the range 0 to 1, since Qt shows 0 to 0 as a busy bar.
    bar->setRange(0, qMax(1, progress.total));
    bar->setValue(progress.done);
    bar->setFormat(queueJobsText(progress));
    QString left = timeLeftText(progress.leftMs);
    if (progress.leftMs)
        left += QLatin1Char('\n') + finishTimeText(*progress.leftMs, now);
    timeLeft->setText(left);
    const QString line = queueProgressLine(progress, now);
    bar->setToolTip(line);
    timeLeft->setToolTip(line);
    bar->show();
    timeLeft->show();
}

void RunProgressView::showEnd(const RunSummary &summary)
{
    bar->setRange(0, qMax(1, last.total));
    bar->setValue(last.done);
    bar->setFormat(queueJobsText(last.done, last.total));
    timeLeft->setText(runSummaryBody(summary));
    const QString title = runSummaryTitle(summary);
    bar->setToolTip(title);
    timeLeft->setToolTip(title);
    bar->show();
    timeLeft->show();
}
