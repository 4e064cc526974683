#include "runoptionsdialog.h"

#include "dialogs.h"
#include "game/gameinterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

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

QStringList nonBlankLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

// A percentage from minimum to maximum in steps of half a per cent, one decimal shown.
QDoubleSpinBox *percentBox(double minimum, double maximum, double value, const QString &tooltip)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(minimum, maximum);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" %"));
    box->setValue(value);
    box->setToolTip(tooltip);
    return box;
}

// A check box with its name and tooltip, checked as given.
QCheckBox *checkBox(const QString &text, const QString &name, bool checked, const QString &tooltip)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(name);
    box->setToolTip(tooltip);
    box->setChecked(checked);
    return box;
}

QGroupBox *group(const QString &title, QFormLayout *form)
{
    auto *box = new QGroupBox(title);
    box->setLayout(form);
    return box;
}

const LaunchKind Kinds[] = {LaunchKind::Windows, LaunchKind::Proton, LaunchKind::Steam,
                            LaunchKind::Wine, LaunchKind::Umu};

} // namespace

QWidget *RunOptionsDialog::gameLaunchGroup(int game, const LaunchProfile &profile)
{
    GameLaunchFields &fields = gameLaunch[game];
    fields.kind = new QComboBox;
    fields.kind->addItems({QStringLiteral("Windows command above"), QStringLiteral("Proton"),
                           QStringLiteral("Through Steam"), QStringLiteral("Wine binary"),
                           QStringLiteral("umu-run (Proton outside Steam)")});
    fields.kind->setCurrentIndex(
        int(std::find(std::begin(Kinds), std::end(Kinds), profile.kind) - std::begin(Kinds)));
    fields.command = new QLineEdit(profile.command);
    fields.command->setPlaceholderText(QStringLiteral("e.g. \"/path/Proton 9.0/proton\" run"));
    fields.environment = new QPlainTextEdit(profile.environment.join(QLatin1Char('\n')));
    fields.environment->setPlaceholderText(QStringLiteral("NAME=value, one a line"));
    fields.environment->setTabChangesFocus(true);
    fields.seenWithinSeconds =
        spinBox(MaxSeenWithinSeconds, QStringLiteral(" s"), profile.seenWithinSeconds);
    fields.seenWithinSeconds->setSpecialValueText(QStringLiteral("Usual"));
    const auto follow = [&fields] {
        const bool own = fields.kind->currentIndex() > 0;
        fields.command->setEnabled(own);
        fields.environment->setEnabled(own);
        fields.seenWithinSeconds->setEnabled(own);
    };
    connect(fields.kind, qOverload<int>(&QComboBox::currentIndexChanged), this, follow);
    follow();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Starts through"), fields.kind);
    form->addRow(QStringLiteral("Command"), fields.command);
    form->addRow(QStringLiteral("Environment"), fields.environment);
    form->addRow(QStringLiteral("Seen within"), fields.seenWithinSeconds);
    return group(gameiface::displayName(game) + QStringLiteral(" launch"), form);
}

LaunchProfile RunOptionsDialog::gameLaunchProfile(int game, const RunOptions &options) const
{
    const GameLaunchFields &fields = gameLaunch[game];
    LaunchProfile profile;
    profile.kind = Kinds[std::max(0, fields.kind->currentIndex())];
    if (profile.kind == LaunchKind::Windows) {
        profile.command = options.windowsCommand;
        profile.environment = options.environment;
        return profile;
    }
    profile.command = fields.command->text().trimmed();
    profile.environment = nonBlankLines(fields.environment->toPlainText());
    profile.seenWithinSeconds = fields.seenWithinSeconds->value();
    return profile;
}

RunOptionsDialog::RunOptionsDialog(const RunOptions &options, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Run options"));
    setModal(true);
    // Made in the order of the tab key: the groups, the buttons, then the games' launches.
    QWidget *watchBox = watchGroup(options.watch);
    QWidget *launchBox = launchGroup(options);
    QWidget *resultsBox = resultsGroup(options);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &RunOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RunOptionsDialog::reject);

    auto *games = new QHBoxLayout;
    for (int game : {0, 1})
        games->addWidget(gameLaunchGroup(game, options.launch[game]));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(watchBox);
    layout->addWidget(launchBox);
    layout->addLayout(games);
    layout->addWidget(resultsBox);
    layout->addWidget(buttons);
}

// How the watch treats a game and how often a failed job runs again.
QWidget *RunOptionsDialog::watchGroup(const WatchSettings &watch)
{
    crashDialogWatch = new QCheckBox(QStringLiteral("End a game whose crash dialog appears"));
    crashDialogWatch->setChecked(watch.crashDialogWatch);
    noCpuSeconds = spinBox(24 * 3600, QStringLiteral(" s"), watch.noCpuSeconds);
    noResultMinutes = spinBox(24 * 60, QStringLiteral(" min"), watch.noResultMinutes);
    lingerSeconds = spinBox(24 * 3600, QStringLiteral(" s"), watch.lingerSeconds);
    retries = new QSpinBox;
    retries->setRange(0, WatchSettings::MaxRetries);
    retries->setValue(watch.retries);

    auto *watchForm = new QFormLayout;
    watchForm->addRow(crashDialogWatch);
    watchForm->addRow(QStringLiteral("End a game without CPU time after"), noCpuSeconds);
    watchForm->addRow(QStringLiteral("End a game without a result after"), noResultMinutes);
    watchForm->addRow(QStringLiteral("End a game lingering after its last run"), lingerSeconds);
    watchForm->addRow(QStringLiteral("Retry a failed job"), retries);
    return group(QStringLiteral("Watch"), watchForm);
}

// What every game starts through, and with which environment.
QWidget *RunOptionsDialog::launchGroup(const RunOptions &options)
{
    launchThrough = new QLineEdit(options.launchThrough);
    launchThrough->setPlaceholderText(QStringLiteral("e.g. gamemoderun, mangohud"));
    environment = new QPlainTextEdit(options.environment.join(QLatin1Char('\n')));
    environment->setPlaceholderText(QStringLiteral("NAME=value, one a line"));
    environment->setTabChangesFocus(true);

    auto *launchForm = new QFormLayout;
    launchForm->addRow(QStringLiteral("Launch through"), launchThrough);
    launchForm->addRow(QStringLiteral("Environment"), environment);
#ifndef Q_OS_WIN
    windowsCommand = new QLineEdit(options.windowsCommand);
    launchForm->addRow(QStringLiteral("Windows programs start through"), windowsCommand);
#endif
    return group(QStringLiteral("Launch"), launchForm);
}

// How the results are judged and what a run records beside them.
QWidget *RunOptionsDialog::resultsGroup(const RunOptions &options)
{
    auto *form = new QFormLayout;
    comparisonThreshold = percentBox(
        MinComparisonThreshold, MaxComparisonThreshold, options.comparisonThreshold,
        QStringLiteral("A finished job is faster or slower than its earlier run only when its "
                       "mean frame rate moved by more than this"));
    form->addRow(QStringLiteral("Comparison threshold"), comparisonThreshold);
    leaveOutWarmUp = checkBox(
        QStringLiteral("Leave out the first run as warm-up"), QStringLiteral("leaveOutWarmUp"),
        options.leaveOutWarmUp,
        QStringLiteral("In a job of two or more runs, the first run's frame rate stays in the "
                       "table but not in the mean, the statistics, the comparison and the "
                       "job's frame-time figures"));
    form->addRow(leaveOutWarmUp);
    untilSteady = checkBox(
        QStringLiteral("Repeat runs until steady"), QStringLiteral("untilSteady"),
        options.steady.untilSteady,
        QStringLiteral("A job runs on past its run count until the spread of its runs' frame "
                       "rates (standard deviation over mean) is at or under the threshold, up to "
                       "the most runs; the job's run count stays the least"));
    form->addRow(untilSteady);
    steadyThreshold = percentBox(
        MinSteadyThreshold, MaxSteadyThreshold, options.steady.thresholdPercent,
        QStringLiteral("Runs whose spread is at or under this are steady; every finished job "
                       "is judged by it"));
    steadyThreshold->setObjectName(QStringLiteral("steadyThreshold"));
    form->addRow(QStringLiteral("Steady at a spread of"), steadyThreshold);
    steadyMaxRuns = new QSpinBox;
    steadyMaxRuns->setObjectName(QStringLiteral("steadyMaxRuns"));
    steadyMaxRuns->setRange(2, MaxSteadyRuns);
    steadyMaxRuns->setValue(options.steady.maxRuns);
    steadyMaxRuns->setEnabled(options.steady.untilSteady);
    connect(untilSteady, &QCheckBox::toggled, steadyMaxRuns, &QWidget::setEnabled);
    form->addRow(QStringLiteral("Runs until steady, at most"), steadyMaxRuns);
    recordSensors = checkBox(
        QStringLiteral("Record sensors"), QStringLiteral("recordSensors"), options.recordSensors,
        QStringLiteral("Reads the processor's and graphics adapters' temperatures, clocks, power "
                       "and load once a second while a game runs; a run whose clock fell at a "
                       "temperature or power limit is judged throttled"));
    form->addRow(recordSensors);
    notifyWhenDone = checkBox(
        QStringLiteral("Notify when the run ends"), QStringLiteral("notifyWhenDone"),
        options.notifyWhenDone,
        QStringLiteral("When the queue is worked through, aborted or stopped, the desktop shows "
                       "how many jobs finished, failed or got slower; clicking it brings the "
                       "window back"));
    form->addRow(notifyWhenDone);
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
    return group(QStringLiteral("Results"), form);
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
    options.steady.untilSteady = untilSteady->isChecked();
    options.steady.thresholdPercent = steadyThreshold->value();
    options.steady.maxRuns = steadyMaxRuns->value();
    options.recordSensors = recordSensors->isChecked();
    options.notifyWhenDone = notifyWhenDone->isChecked();
    for (int game : {0, 1})
        options.launch[game] = gameLaunchProfile(game, options);
    return options;
}

void RunOptionsDialog::accept()
{
    const RunOptions edited = options();
    QString bad = badEnvironmentLine(edited.environment);
    for (const LaunchProfile &profile : edited.launch) {
        if (bad.isNull())
            bad = badEnvironmentLine(profile.environment);
    }
    if (!bad.isNull()) {
        Dialogs::current().showMessage(
            this, QStringLiteral("The environment line \"%1\" is not NAME=value.").arg(bad));
        return;
    }
    QDialog::accept();
}
