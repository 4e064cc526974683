#pragma once

#include "run/runoptions.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QProcess;

// Starts the game and keeps track of the launch wait: the wait is over when the started
// program has ended or waitMs have passed on the host's clock, whichever comes first. Starting
// never blocks. The game's output goes nowhere, and the process object is released once the program
// has ended; it never ends the game itself.
class GameLauncher : public QObject
{
    Q_OBJECT
public:
    explicit GameLauncher(QObject *parent = nullptr);
    ~GameLauncher() override;

    // The launch environment of the following starts: the command line the game goes through;
    // the profile comes from setProfile(). The watch settings are not the launcher's.
    void setOptions(const RunOptions &options);
    // How the next starts go: the game's launch profile (its command and environment lines).
    void setProfile(const LaunchProfile &launchProfile) { profile = launchProfile; }
    // NAME=value lines the next starts add to the game's environment after the options' own.
    void setExtraEnvironment(const QStringList &lines) { extraEnvironment = lines; }
    // "Cannot start <program>: not found" when the "launch through" program cannot be found;
    // empty when there is none or it is there.
    QString wrapperProblem() const;

    // Starts executable (a file in directory) with the arguments, working directory
    // `directory`, through the launch environment set. The game's own arguments and working
    // directory are the same with or without one. Returns false when the program could not
    // be started.
    bool start(const QString &directory, const QString &executable, const QStringList &arguments,
               int waitMs);

    bool waitOver() const;
    bool isActive() const;    // a started program that has not ended yet
    qint64 processId() const; // of the started program while it runs, else 0
    QString errorString() const;

    // Process objects of all launches whose program still runs (or whose object has not
    // been released yet), whichever launcher started them.
    static int liveLaunches();

private:
    QPointer<QProcess> process;
    qint64 startedAtMs = 0;
    int waitLimitMs = 0;
    bool ended = true;
    QString lastError;
    RunOptions launchOptions;
    LaunchProfile profile;
    QStringList extraEnvironment;
};
