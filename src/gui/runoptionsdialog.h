#pragma once

#include "run/runoptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// The "Run options..." dialog, in groups: the watch of a running game and its retries, the
// launch environment around the game's command line, each game's launch profile, and the
// results (the threshold of the comparison with earlier runs, frame times). OK is refused, with a
// message naming the line, while an environment line is not NAME=value.
class RunOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RunOptionsDialog(const RunOptions &options, QWidget *parent = nullptr);

    // The options as the fields show them; blank environment lines are left out.
    RunOptions options() const;

    void accept() override;

    // The fields, for tests.
    QCheckBox *crashDialogWatch = nullptr;
    QSpinBox *noCpuSeconds = nullptr;
    QSpinBox *noResultMinutes = nullptr;
    QSpinBox *lingerSeconds = nullptr;
    QSpinBox *retries = nullptr;
    QLineEdit *launchThrough = nullptr;
    QPlainTextEdit *environment = nullptr;
    QLineEdit *windowsCommand = nullptr;   // on Linux only; null elsewhere
    QCheckBox *recordFrameTimes = nullptr; // on Linux only; null elsewhere
    QDoubleSpinBox *frameTimesKeepGb = nullptr; // the same
    QDoubleSpinBox *comparisonThreshold = nullptr;
    QCheckBox *leaveOutWarmUp = nullptr;
    QCheckBox *untilSteady = nullptr;
    QCheckBox *recordSensors = nullptr;
    QCheckBox *notifyWhenDone = nullptr;
    QDoubleSpinBox *steadyThreshold = nullptr;
    QSpinBox *steadyMaxRuns = nullptr;

    // Each game's launch (0 Crysis, 1 Crysis Warhead): how it starts ("Windows command" follows
    // the fields above), its command line, environment lines and the seconds it has to appear.
    struct GameLaunchFields
    {
        QComboBox *kind = nullptr;
        QLineEdit *command = nullptr;
        QPlainTextEdit *environment = nullptr;
        QSpinBox *seenWithinSeconds = nullptr;
    };
    GameLaunchFields gameLaunch[2];

private:
    QWidget *watchGroup(const WatchSettings &watch);
    QWidget *launchGroup(const RunOptions &options);
    QWidget *resultsGroup(const RunOptions &options);
    QWidget *gameLaunchGroup(GameFolder folder, const LaunchProfile &profile);
    LaunchProfile gameLaunchProfile(GameFolder folder, const RunOptions &options) const;

    RunOptions given; // what the dialog was opened with, for the options it does not show
};
