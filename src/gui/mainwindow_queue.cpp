// The window's slots for the option boxes and the queue table.
#include "mainwindow.h"

#include "dialogs.h"
#include "game/gameinterface.h"
#include "install/variantnames.h"
#include "queue/jobcapture.h"
#include "queue/jobdescription.h"
#include "queue/jobqueue.h"
#include "queue/presets.h"
#include "queue/qualitysettings.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QProcessEnvironment>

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

BenchmarkJob MainWindow::formJob() const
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
    form.dxLevel = ui->dxlevel->currentIndex();
    form.gameIndex = ui->game->currentIndex();
    form.timedemo = ui->timedemo->currentIndex();
    form.screenshotEveryX = ui->screenshotEveryX->isChecked();
    form.screenshotOnX = ui->screenshotOnX->isChecked();
    form.screenshotFrameX = ui->screenshotFrameX->value();
    return captureJob(form);
}

void MainWindow::addToQueueButtonClicked()
{
    const BenchmarkJob job = formJob();
    queue->append(job, describeJob(job));
}

void MainWindow::queueVariants()
{
    BenchmarkJob job = formJob();
    const GameFolder game = folderOf(job.game);
    const QString name = gameiface::displayName(game);
    const QString folder = gameFolders[game];
    const FindResult found =
        findGames({QDir::homePath(), QProcessEnvironment::systemEnvironment()});
    const Installation *installation =
        folder.isEmpty() ? nullptr : variantnames::installationAt(found, game, folder);
    if (installation == nullptr) {
        Dialogs::current().showMessage(
            this,
            folder.isEmpty() ? tr("No folder of %1 is chosen.").arg(name)
                             : tr("No launcher has %1 at %2, so the ways it starts are not known.")
                                   .arg(name, QDir::toNativeSeparators(folder)),
            tr("\"Find games...\" lists the installations found and how each "
               "starts; use one of them."));
        return;
    }
    QList<LaunchVariant> variants;
    if (!Dialogs::current().chooseVariants(this, variantnames::waysToStart(*installation),
                                           &variants))
        return;
    for (const LaunchVariant &variant : std::as_const(variants)) {
        job.variant = variant;
        queue->append(job, describeJob(job));
    }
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
