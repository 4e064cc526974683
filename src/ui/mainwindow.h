/*
 * Declares the window that edits a queue of benchmark jobs and works through it. The button slots
 * change the queue or start and cancel a run; the run methods take a row at a time, prepare its
 * game files, launch the game, read its log and then finish or fail the row. A run's progress is
 * kept in benchmarkState and launchTicks between calls of the timer slot, so no slot needs to
 * block while a game runs.
 */
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>

// Forward declarations are enough here because the class holds and returns these types through
// pointers; code that uses their members must include the full headers.
class GameLauncher;
class QSettings;
class QStandardItemModel;
class QTimer;
class QueueResults;
struct BenchmarkJob;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

private slots:
    void startBenchmarkButtonClicked();
    void addToQueueButtonClicked();
    void toggleStatusAllButtonClicked();
    void clearSelectedButtonClicked();
    void clearAllButtonClicked();
    void cancelButtonClicked();
    void toggleStatusButtonClicked();
    void sysSpecGlobalCurrentIndexChanged(int index);
    void sysSpecSubCurrentIndexChanged(int index);
    void gameCurrentIndexChanged(int index);
    void crysisCheckTimerUpdate();
    void selectCrysisDirButtonClicked();
    void selectCrysisWarheadDirButtonClicked();
    void browseCrysisButtonClicked();
    void browseCrysisWarheadButtonClicked();

private:
    // The current value is stored in benchmarkState as a plain int, so the compiler does not check
    // that it is one of these.
    enum BenchmarkState
    {
        Idle = 0,
        Launching = 1,
        Running = 2,
        NextJob = 3,
        Finished = 4,
        Aborting = 5,
        LaunchLost = 6,
    };

    // Settings store.
    void restoreSettings();
    void saveSettings();

    // Queue.
    QStandardItemModel *queueModel() const;
    BenchmarkJob *jobForRow(int row) const;
    QString qualityLetter(int level) const;

    // Run controller.
    void startNextJob();
    void finishRunningJob();
    void failRow(int row, const QString &reason);
    bool prepareGameFiles(int row, QString *reason);
    bool readResultLog(int row);
    bool launchGame(const QString &directory, const QString &executable,
                    const QStringList &arguments);
    std::uint32_t findGameProcess();
    void endGameProcess(std::uint32_t processId);
    void setBenchmarkTitle(const QString &title);
    void setRunButtons();
    void setIdleButtons();

    // Game folders.
    bool checkGameDir(int game);
    void openScreenshotFolder(int which);

    Ui::MainWindow *ui;
    bool updatingQualityBoxes = false;
    QString crysisPath;
    QString crysisWarheadPath;
    QTimer *crysisCheckTimer = nullptr;
    int benchmarkState = Idle;
    int launchTicks = 0;
    QSettings *settings = nullptr;
    GameLauncher *launcher = nullptr;
    QueueResults *queueResults = nullptr;
};
