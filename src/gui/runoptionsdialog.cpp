#include "runoptionsdialog.h"

#include "results/frametimestore.h"
#include "results/resultsfolder.h"

#include "coretexts.h"
#include "dialogs.h"
#include "game/gameinterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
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
    box->setSpecialValueText(QCoreApplication::translate("Quillmark", "Off"));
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

// A percentage over its row's range in steps of half a per cent, one decimal shown.
QDoubleSpinBox *percentBox(const Option &option, double value, const QString &tooltip)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(option.minimum, option.maximum);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" %"));
    box->setValue(value);
    box->setToolTip(tooltip);
    return box;
}

// A switch's check box: its row's label, its key for a name, checked as given.
QCheckBox *checkBox(const Option &option, bool checked, const QString &tooltip = QString())
{
    auto *box = new QCheckBox(shownText(option.label));
    box->setObjectName(option.key);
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

// The ways a game can start on this system, in the order the box offers them. On Windows the
// game's executable starts directly or through Steam; Wine, Proton and umu are Linux's.
#ifdef Q_OS_WIN
const LaunchKind Kinds[] = {LaunchKind::Windows, LaunchKind::Steam};
#else
const LaunchKind Kinds[] = {LaunchKind::Windows, LaunchKind::Proton, LaunchKind::Steam,
                            LaunchKind::Wine, LaunchKind::Umu};
#endif

QString kindText(LaunchKind kind)
{
    switch (kind) {
    case LaunchKind::Windows:
#ifdef Q_OS_WIN
        return RunOptionsDialog::tr("Directly");
#else
        return RunOptionsDialog::tr("Windows command above");
#endif
    case LaunchKind::Proton:
        return RunOptionsDialog::tr("Proton");
    case LaunchKind::Steam:
        return RunOptionsDialog::tr("Through Steam");
    case LaunchKind::Wine:
        return RunOptionsDialog::tr("Wine binary");
    case LaunchKind::Umu:
        break;
    }
    return RunOptionsDialog::tr("umu-run (Proton outside Steam)");
}

} // namespace

QWidget *RunOptionsDialog::gameLaunchGroup(GameFolder folder, const LaunchProfile &profile)
{
    const QList<Option> &rows = launchProfileOptions(folder);
    GameLaunchFields &fields = gameLaunch[folderIndex(folder)];
    fields.kind = new QComboBox;
    for (const LaunchKind kind : Kinds)
        fields.kind->addItem(kindText(kind));
    // A kind this system does not start (Proton in a profile from Linux) shows as the first.
    const auto *kind = std::find(std::begin(Kinds), std::end(Kinds), profile.kind);
    fields.kind->setCurrentIndex(kind == std::end(Kinds) ? 0 : int(kind - std::begin(Kinds)));
    fields.command = new QLineEdit(profile.command);
    fields.command->setPlaceholderText(tr("e.g. \"/path/Proton 9.0/proton\" run"));
    fields.environment = new QPlainTextEdit(profile.environment.join(QLatin1Char('\n')));
    fields.environment->setPlaceholderText(tr("NAME=value, one a line"));
    fields.environment->setTabChangesFocus(true);
    fields.seenWithinSeconds = spinBox(int(rows.at(SeenWithinRow).maximum), QStringLiteral(" s"),
                                       profile.seenWithinSeconds);
    fields.seenWithinSeconds->setSpecialValueText(tr("Usual"));
    const auto follow = [&fields] {
        const bool own = fields.kind->currentIndex() > 0;
        fields.command->setEnabled(own);
        fields.environment->setEnabled(own);
        fields.seenWithinSeconds->setEnabled(own);
    };
    connect(fields.kind, qOverload<int>(&QComboBox::currentIndexChanged), this, follow);
    follow();
    auto *form = new QFormLayout;
    form->addRow(shownText(rows.at(LaunchKindRow).label), fields.kind);
    form->addRow(shownText(rows.at(LaunchCommandRow).label), fields.command);
    form->addRow(shownText(rows.at(LaunchEnvironmentRow).label), fields.environment);
    form->addRow(shownText(rows.at(SeenWithinRow).label), fields.seenWithinSeconds);
    return group(gameiface::displayName(folder) + tr(" launch"), form);
}

LaunchProfile RunOptionsDialog::gameLaunchProfile(GameFolder folder,
                                                  const RunOptions &options) const
{
    const GameLaunchFields &fields = gameLaunch[folderIndex(folder)];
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

RunOptionsDialog::RunOptionsDialog(const RunOptions &options, QWidget *parent)
    : QDialog(parent), given(options)
{
    setWindowTitle(tr("Run options"));
    setModal(true);
    // Made in the order of the tab key: the groups, the buttons, then the games' launches.
    QWidget *watchBox = watchGroup(options.watch);
    QWidget *launchBox = launchGroup(options);
    QWidget *resultsBox = resultsGroup(options);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &RunOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RunOptionsDialog::reject);

    auto *games = new QHBoxLayout;
    for (const FolderFacts &facts : GameFolders)
        games->addWidget(gameLaunchGroup(facts.folder, options.launch[facts.folder]));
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
    crashDialogWatch = checkBox(runOption(RunOptionKey::CrashDialogWatch), watch.crashDialogWatch);
    noCpuSeconds = spinBox(MaxWatchSeconds, QStringLiteral(" s"), watch.noCpuSeconds);
    noResultMinutes = spinBox(MaxWatchMinutes, tr(" min"), watch.noResultMinutes);
    lingerSeconds = spinBox(MaxWatchSeconds, QStringLiteral(" s"), watch.lingerSeconds);
    retries = new QSpinBox;
    retries->setRange(0, int(runOption(RunOptionKey::Retries).maximum));
    retries->setValue(watch.retries);

    auto *watchForm = new QFormLayout;
    watchForm->addRow(crashDialogWatch);
    watchForm->addRow(shownText(runOption(RunOptionKey::NoCpuSeconds).label), noCpuSeconds);
    watchForm->addRow(shownText(runOption(RunOptionKey::NoResultMinutes).label), noResultMinutes);
    watchForm->addRow(shownText(runOption(RunOptionKey::LingerSeconds).label), lingerSeconds);
    watchForm->addRow(shownText(runOption(RunOptionKey::Retries).label), retries);
    return group(tr("Watch"), watchForm);
}

// What every game starts through, and with which environment.
QWidget *RunOptionsDialog::launchGroup(const RunOptions &options)
{
    launchThrough = new QLineEdit(options.launchThrough);
    launchThrough->setPlaceholderText(tr("e.g. gamemoderun, mangohud"));
    environment = new QPlainTextEdit(options.environment.join(QLatin1Char('\n')));
    environment->setPlaceholderText(tr("NAME=value, one a line"));
    environment->setTabChangesFocus(true);

    auto *launchForm = new QFormLayout;
    launchForm->addRow(shownText(runOption(RunOptionKey::LaunchThrough).label), launchThrough);
    launchForm->addRow(shownText(runOption(RunOptionKey::Environment).label), environment);
#ifndef Q_OS_WIN
    windowsCommand = new QLineEdit(options.windowsCommand);
    launchForm->addRow(shownText(runOption(RunOptionKey::WindowsCommand).label), windowsCommand);
#endif
    return group(tr("Launch"), launchForm);
}

// How the results are judged and what a run records beside them.
QWidget *RunOptionsDialog::resultsGroup(const RunOptions &options)
{
    auto *form = new QFormLayout;
    comparisonThreshold =
        percentBox(runOption(RunOptionKey::ComparisonThreshold), options.comparisonThreshold,
                   tr("A finished job is faster or slower than its earlier run only when its "
                      "mean frame rate moved by more than this"));
    form->addRow(shownText(runOption(RunOptionKey::ComparisonThreshold).label),
                 comparisonThreshold);
    leaveOutWarmUp =
        checkBox(runOption(RunOptionKey::LeaveOutWarmUp), options.leaveOutWarmUp,
                 tr("In a job of two or more runs, the first run's frame rate stays in the "
                    "table but not in the mean, the statistics, the comparison and the "
                    "job's frame-time figures"));
    form->addRow(leaveOutWarmUp);
    untilSteady =
        checkBox(runOption(RunOptionKey::UntilSteady), options.steady.untilSteady,
                 tr("A job runs on past its run count until the spread of its runs' frame "
                    "rates (standard deviation over mean) is at or under the threshold, up to "
                    "the most runs; the job's run count stays the least"));
    form->addRow(untilSteady);
    steadyThreshold =
        percentBox(runOption(RunOptionKey::SteadyThresholdPercent), options.steady.thresholdPercent,
                   tr("Runs whose spread is at or under this are steady; every finished job "
                      "is judged by it"));
    steadyThreshold->setObjectName(QStringLiteral("steadyThreshold"));
    form->addRow(shownText(runOption(RunOptionKey::SteadyThresholdPercent).label), steadyThreshold);
    steadyMaxRuns = new QSpinBox;
    steadyMaxRuns->setObjectName(QStringLiteral("steadyMaxRuns"));
    steadyMaxRuns->setRange(int(runOption(RunOptionKey::SteadyMaxRuns).minimum),
                            int(runOption(RunOptionKey::SteadyMaxRuns).maximum));
    steadyMaxRuns->setValue(options.steady.maxRuns);
    steadyMaxRuns->setEnabled(options.steady.untilSteady);
    connect(untilSteady, &QCheckBox::toggled, steadyMaxRuns, &QWidget::setEnabled);
    form->addRow(shownText(runOption(RunOptionKey::SteadyMaxRuns).label), steadyMaxRuns);
    recordSensors =
        checkBox(runOption(RunOptionKey::RecordSensors), options.recordSensors,
                 tr("Reads the processor's and graphics adapters' temperatures, clocks, power "
                    "and load once a second while a game runs; a run whose clock fell at a "
                    "temperature or power limit is judged throttled"));
    form->addRow(recordSensors);
    notifyWhenDone =
        checkBox(runOption(RunOptionKey::NotifyWhenDone), options.notifyWhenDone,
                 tr("When the queue is worked through, aborted or stopped, the desktop shows "
                    "how many jobs finished, failed or got slower; clicking it brings the "
                    "window back"));
    form->addRow(notifyWhenDone);
#ifdef Q_OS_LINUX
    // The frame-time layer is a Vulkan layer of this system: the games present through
    // Vulkan under Wine with DXVK.
    recordFrameTimes =
        checkBox(runOption(RunOptionKey::RecordFrameTimes), options.recordFrameTimes,
                 tr("Records when the game presents each frame (through Vulkan, as DXVK "
                    "does) and adds 1 % and 0.1 % lows per run to the results"));
    form->addRow(recordFrameTimes);
    frameTimesKeepGb = new QDoubleSpinBox;
    frameTimesKeepGb->setObjectName(QStringLiteral("frameTimesKeepGb"));
    frameTimesKeepGb->setRange(0, MaxFrameTimesKeepGb);
    frameTimesKeepGb->setDecimals(1);
    frameTimesKeepGb->setSuffix(QStringLiteral(" GB"));
    frameTimesKeepGb->setSpecialValueText(tr("no limit"));
    frameTimesKeepGb->setValue(options.frameTimesKeepGb);
    const qint64 used = frametimestore::bytesUsed(resultsHistoryPath());
    frameTimesKeepGb->setToolTip(
        tr("Every run's frames are kept beside the results history as a MangoHud log; over "
           "this the oldest are removed. They take %1 MB now.")
            .arg(QString::number(double(used) / 1e6, 'f', 1)));
    form->addRow(shownText(runOption(RunOptionKey::FrameTimesKeepGb).label), frameTimesKeepGb);
#else
    // The frame-time recorder is a Vulkan layer of Linux; Windows has none of this program's.
    auto *noFrameTimes = new QLabel(tr("Frame times are not recorded on Windows."));
    noFrameTimes->setObjectName(QStringLiteral("noFrameTimes"));
    form->addRow(noFrameTimes);
#endif
    return group(tr("Results"), form);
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
    // What this system's dialog does not show stays as it was given.
    options.windowsCommand = given.windowsCommand;
    if (windowsCommand)
        options.windowsCommand = windowsCommand->text().trimmed().isEmpty()
                                     ? RunOptions().windowsCommand
                                     : windowsCommand->text().trimmed();
    options.comparisonThreshold = comparisonThreshold->value();
    options.recordFrameTimes =
        recordFrameTimes ? recordFrameTimes->isChecked() : given.recordFrameTimes;
    options.frameTimesKeepGb = frameTimesKeepGb ? frameTimesKeepGb->value() : given.frameTimesKeepGb;
    options.leaveOutWarmUp = leaveOutWarmUp->isChecked();
    options.steady.untilSteady = untilSteady->isChecked();
    options.steady.thresholdPercent = steadyThreshold->value();
    options.steady.maxRuns = steadyMaxRuns->value();
    options.recordSensors = recordSensors->isChecked();
    options.notifyWhenDone = notifyWhenDone->isChecked();
    for (const FolderFacts &facts : GameFolders)
        options.launch[facts.folder] = gameLaunchProfile(facts.folder, options);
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
            this, tr("The environment line \"%1\" is not NAME=value.").arg(bad));
        return;
    }
    QDialog::accept();
}
