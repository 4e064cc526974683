// The window's slots for the option boxes and the queue table.
#include "mainwindow.h"

#include "queue/jobcapture.h"
#include "queue/jobdescription.h"
#include "queue/presets.h"
#include "queue/qualitysettings.h"
#include "queue/queuerows.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QStandardItemModel>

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
    ui->timedemo->addItems(presets::timedemos(index));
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
    form.game = ui->game->currentIndex();
    form.timedemo = ui->timedemo->currentIndex();
    form.timedemoText = ui->timedemo->currentText();
    form.screenshotEveryX = ui->screenshotEveryX->isChecked();
    form.screenshotOnX = ui->screenshotOnX->isChecked();
    form.screenshotFrameX = ui->screenshotFrameX->value();

    auto job = std::make_unique<BenchmarkJob>(captureJob(form));
    const QString description = describeJob(*job, ui->antialias->currentText());
    queueModel()->appendRow(makeQueueRow(std::move(job), description));
}

void MainWindow::clearSelectedButtonClicked()
{
    const int row = ui->queueView->currentIndex().row();
    if (row < 0)
        return;
    queueModel()->removeRow(row);
}

void MainWindow::clearAllButtonClicked()
{
    queueModel()->removeRows(0, queueModel()->rowCount());
}

void MainWindow::toggleStatusButtonClicked()
{
    const int row = ui->queueView->currentIndex().row();
    if (row >= 0)
        toggleRowStatus(queueModel(), row);
    repaint();
}

void MainWindow::toggleStatusAllButtonClicked()
{
    requeueAll(queueModel());
}
