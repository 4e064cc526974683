#include "mainwindow.h"

#include "queue/presets.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QSettings>

namespace {

int intValue(const QSettings &store, const QString &key, int fallback)
{
    return store.value(key, fallback).toInt();
}

bool boolValue(const QSettings &store, const QString &key, bool fallback)
{
    return store.value(key, fallback).toBool();
}

QString stringValue(const QSettings &store, const QString &key, const QString &fallback)
{
    return store.value(key, fallback).toString();
}

} // namespace

void MainWindow::restoreSettings()
{
    const QSettings &store = *settings;
    crysisPath = stringValue(store, QStringLiteral("crysisPath"), QString());
    crysisWarheadPath = stringValue(store, QStringLiteral("crysisWarheadPath"), QString());

    // The overall box first: a stored level 0 to 3 applies its preset.
    ui->sys_spec_global->setCurrentIndex(intValue(store, QStringLiteral("sys_spec_global"), 2));

    // Then the single boxes as stored, without turning the overall box to "Custom".
    updatingQualityBoxes = true;
    for (const QString &key : presets::singleQualityBoxes())
        findChild<QComboBox *>(key)->setCurrentIndex(intValue(store, key, 2));
    updatingQualityBoxes = false;

    ui->r_width->setText(stringValue(store, QStringLiteral("r_width"), QStringLiteral("1920")));
    ui->r_height->setText(stringValue(store, QStringLiteral("r_height"), QStringLiteral("1200")));
    ui->antialias->setCurrentIndex(intValue(store, QStringLiteral("antialias"), 0));
    ui->demoloops->setValue(intValue(store, QStringLiteral("demoloops"), 2));
    ui->timeofday->setValue(intValue(store, QStringLiteral("timeofday"), 9));
    ui->dxlevel->setCurrentIndex(intValue(store, QStringLiteral("dxlevel"), 1));
    // The game before its timedemo: a changed game refills the timedemo list first.
    ui->game->setCurrentIndex(intValue(store, QStringLiteral("game"), 0));
    ui->timedemo->setCurrentIndex(intValue(store, QStringLiteral("timedemo"), 0));
    ui->vsync->setChecked(boolValue(store, QStringLiteral("vsync"), false));
    ui->customcvars->setText(stringValue(store, QStringLiteral("customcvars"), QString()));
    // Auto-exclusive radio buttons: the last one stored as checked wins.
    ui->screenshotEveryX->setChecked(boolValue(store, QStringLiteral("screenshotEveryX"), false));
    ui->screenshotOnX->setChecked(boolValue(store, QStringLiteral("screenshotOnX"), false));
    ui->screenshotNo->setChecked(boolValue(store, QStringLiteral("screenshotNo"), true));
    ui->screenshotFrameX->setValue(intValue(store, QStringLiteral("screenshotFrameX"), 100));
}

void MainWindow::saveSettings()
{
    QSettings &store = *settings;
    store.setValue(QStringLiteral("crysisPath"), crysisPath);
    store.setValue(QStringLiteral("crysisWarheadPath"), crysisWarheadPath);
    store.setValue(QStringLiteral("sys_spec_global"), ui->sys_spec_global->currentIndex());
    for (const QString &key : presets::singleQualityBoxes())
        store.setValue(key, findChild<QComboBox *>(key)->currentIndex());
    store.setValue(QStringLiteral("r_width"), ui->r_width->text());
    store.setValue(QStringLiteral("r_height"), ui->r_height->text());
    store.setValue(QStringLiteral("antialias"), ui->antialias->currentIndex());
    store.setValue(QStringLiteral("demoloops"), ui->demoloops->value());
    store.setValue(QStringLiteral("timeofday"), ui->timeofday->value());
    store.setValue(QStringLiteral("dxlevel"), ui->dxlevel->currentIndex());
    store.setValue(QStringLiteral("game"), ui->game->currentIndex());
    store.setValue(QStringLiteral("timedemo"), ui->timedemo->currentIndex());
    store.setValue(QStringLiteral("vsync"), ui->vsync->isChecked());
    store.setValue(QStringLiteral("customcvars"), ui->customcvars->document()->toPlainText());
    store.setValue(QStringLiteral("screenshotEveryX"), ui->screenshotEveryX->isChecked());
    store.setValue(QStringLiteral("screenshotOnX"), ui->screenshotOnX->isChecked());
    store.setValue(QStringLiteral("screenshotNo"), ui->screenshotNo->isChecked());
    store.setValue(QStringLiteral("screenshotFrameX"), ui->screenshotFrameX->value());
    store.sync();
}
