#include "runoptionsdialog.h"

#include "dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox *spinBox(int maximum, const QString &suffix, int value)
{
    auto *box = new QSpinBox;
    box->setRange(0, maximum);
    box->setSuffix(suffix);
    box->setSpecialValueText(QStringLiteral("Off"));
    box->setValue(value);
    return box;
}

} // namespace

RunOptionsDialog::RunOptionsDialog(const RunOptions &options, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Run options"));
    setModal(true);
    const WatchSettings &watch = options.watch;

    crashDialogWatch = new QCheckBox(QStringLiteral("End a game whose crash dialog appears"));
    crashDialogWatch->setChecked(watch.crashDialogWatch);
    noCpuSeconds = spinBox(24 * 3600, QStringLiteral(" s"), watch.noCpuSeconds);
    noResultMinutes = spinBox(24 * 60, QStringLiteral(" min"), watch.noResultMinutes);
    lingerSeconds = spinBox(24 * 3600, QStringLiteral(" s"), watch.lingerSeconds);
    retries = new QSpinBox;
    retries->setRange(0, WatchSettings::MaxRetries);
    retries->setValue(watch.retries);

    launchThrough = new QLineEdit(options.launchThrough);
    launchThrough->setPlaceholderText(QStringLiteral("e.g. gamemoderun, mangohud"));
    environment = new QPlainTextEdit(options.environment.join(QLatin1Char('\n')));
    environment->setPlaceholderText(QStringLiteral("NAME=value, one a line"));
    environment->setTabChangesFocus(true);

    auto *form = new QFormLayout;
    form->addRow(crashDialogWatch);
    form->addRow(QStringLiteral("End a game without CPU time after"), noCpuSeconds);
    form->addRow(QStringLiteral("End a game without a result after"), noResultMinutes);
    form->addRow(QStringLiteral("End a game lingering after its last run"), lingerSeconds);
    form->addRow(QStringLiteral("Retry a failed job"), retries);
    form->addRow(QStringLiteral("Launch through"), launchThrough);
    form->addRow(QStringLiteral("Environment"), environment);
#ifndef Q_OS_WIN
    windowsCommand = new QLineEdit(options.windowsCommand);
    form->addRow(QStringLiteral("Windows programs start through"), windowsCommand);
#endif
    comparisonThreshold = new QDoubleSpinBox;
    comparisonThreshold->setRange(MinComparisonThreshold, MaxComparisonThreshold);
    comparisonThreshold->setDecimals(1);
    comparisonThreshold->setSingleStep(0.5);
    comparisonThreshold->setSuffix(QStringLiteral(" %"));
    comparisonThreshold->setValue(options.comparisonThreshold);
    comparisonThreshold->setToolTip(
        QStringLiteral("A finished job is faster or slower than its earlier run only when its "
                       "mean frame rate moved by more than this"));
    form->addRow(QStringLiteral("Comparison threshold"), comparisonThreshold);
    leaveOutWarmUp = new QCheckBox(QStringLiteral("Leave out the first run as warm-up"));
    leaveOutWarmUp->setObjectName(QStringLiteral("leaveOutWarmUp"));
    leaveOutWarmUp->setToolTip(
        QStringLiteral("In a job of two or more runs, the first run's frame rate stays in the "
                       "table but not in the mean, the statistics, the comparison and the "
                       "job's frame-time figures"));
    leaveOutWarmUp->setChecked(options.leaveOutWarmUp);
    form->addRow(leaveOutWarmUp);
#ifdef Q_OS_LINUX
    // The frame-time layer is a Vulkan layer of this system: the games present through
    // Vulkan under Wine with DXVK.
    recordFrameTimes = new QCheckBox(QStringLiteral("Record frame times"));
    recordFrameTimes->setToolTip(
        QStringLiteral("Records when the game presents each frame (through Vulkan, as DXVK "
                       "does) and adds 1 % and 0.1 % lows per run to the results"));
    recordFrameTimes->setChecked(options.recordFrameTimes);
    form->addRow(recordFrameTimes);
#endif

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &RunOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RunOptionsDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

RunOptions RunOptionsDialog::options() const
{
    RunOptions options;
    options.watch.crashDialogWatch = crashDialogWatch->isChecked();
    options.watch.noCpuSeconds = noCpuSeconds->value();
    options.watch.noResultMinutes = noResultMinutes->value();
    options.watch.lingerSeconds = lingerSeconds->value();
    options.watch.retries = retries->value();
    options.launchThrough = launchThrough->text().trimmed();
    const QStringList lines = environment->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            options.environment << line;
    }
    if (windowsCommand && !windowsCommand->text().trimmed().isEmpty())
        options.windowsCommand = windowsCommand->text().trimmed();
    options.comparisonThreshold = comparisonThreshold->value();
    options.recordFrameTimes = recordFrameTimes && recordFrameTimes->isChecked();
    options.leaveOutWarmUp = leaveOutWarmUp->isChecked();
    return options;
}

void RunOptionsDialog::accept()
{
    const QString bad = badEnvironmentLine(options().environment);
    if (!bad.isNull()) {
        Dialogs::current().showMessage(
            this, QStringLiteral("The environment line \"%1\" is not NAME=value.").arg(bad));
        return;
    }
    QDialog::accept();
}
