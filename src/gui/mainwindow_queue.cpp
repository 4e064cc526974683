// The window's slots for the option boxes and the queue table.
#include "mainwindow.h"

#include "queue/jobcapture.h"
#include "queue/jobdescription.h"
#include "queue/jobqueue.h"
#include "queue/presets.h"
#include "queue/qualitysettings.h"
#include "ui_mainwindow.h"

#include <QComboBox>

void MainWindow::sysSpecGlobalCurrentIndexChanged(int index)
{
    if (index > 3)
        return;
    updatingQualityBoxes = true;
    for (const QString &name : presets::singleQualityBoxes())
        findChild<QComboBox *>(name)->setCurrentIndex(index);
    updatingQualityBoxes = false;
}

void MainWindow::sysSpecSubCurrentIndexChanged(int)
{
    if (updatingQualityBoxes)
        return;
    ui->sys_spec_global->setCurrentIndex(4);
}

void MainWindow::gameCurrentIndexChanged(int index)
{
    ui->timedemo->clear();
    // The box without a current game (index -1) offers no timedemos.
    if (const std::optional<Game> game = gameOfIndex(index))
        ui->timedemo->addItems(presets::timedemos(*game));
}

void MainWindow::addToQueueButtonClicked()
{
    FormValues form;
    form.qualityLevels.clear();
    for (const QualitySetting &setting : qualitySettings())
        form.qualityLevels << findChild<QComboBox *>(setting.name)->currentIndex();
    form.antialias = ui->antialias->currentIndex();
    form.width = ui->r_width->text();
    form.height = ui->r_height->text();
    form.vsync = ui->vsync->isChecked();
    form.demoLoops = ui->demoloops->value();
    form.timeOfDay = ui->timeofday->value();
    form.customCvars = ui->customcvars->document()->toPlainText();
    form.dxLevel = ui->dxlevel->currentText();
    form.gameIndex = ui->game->currentIndex();
    form.timedemo = ui->timedemo->currentIndex();
    form.timedemoText = ui->timedemo->currentText();
    form.screenshotEveryX = ui->screenshotEveryX->isChecked();
    form.screenshotOnX = ui->screenshotOnX->isChecked();
    form.screenshotFrameX = ui->screenshotFrameX->value();

    const BenchmarkJob job = captureJob(form);
    queue->append(job, describeJob(job, ui->antialias->currentText()));
}

void MainWindow::clearSelectedButtonClicked()
{
    const int row = ui->queueView->currentIndex().row();
    if (row < 0)
        return;
    queue->remove(row);
}

void MainWindow::clearAllButtonClicked()
{
    queue->clear();
}

void MainWindow::toggleStatusButtonClicked()
{
    const int row = ui->queueView->currentIndex().row();
    if (row >= 0)
        queue->toggleStatus(row);
    repaint();
}

void MainWindow::toggleStatusAllButtonClicked()
{
    queue->requeueAll();
}
