#pragma once

#include "queue/benchmarkjob.h"
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;
class JobQueue;
class QueueTableModel;
class QTimer;
class QueueResults;
class RunLock;
class ResultsHistory;
class RunController;
class WindowRunDisplay;
class RunProgressView;
class DesktopProgress;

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
    // The display reaches the private widgets, the game folders and checkGameDir on the
    // controller's behalf.
    friend class WindowRunDisplay;

    // Settings store.
    void restoreSettings();
    void connectButtons();
    void fillBoxes();
    void setUpQueue();
    void setUpRun();
    void saveSettings();

    // Game folders.
    bool checkGameDir(Game game);
    // "Find games...": the search, the dialog, and the chosen game's folder and profile.
    void findGamesButtonClicked();
    // Takes 0 for the Crysis button and 1 for the Warhead one.
    void openScreenshotFolder(int which);

    // The job the form's boxes describe, as "Add to queue" takes it.
    BenchmarkJob formJob() const;
    // "Queue variants...": the form's job once for each way of starting chosen among those
    // the finder finds for the game's installation.
    void queueVariants();

    Ui::MainWindow *ui;
    bool updatingQualityBoxes = false;
    GameFolderPaths gameFolders;
    QTimer *crysisCheckTimer = nullptr;
    // A plain pointer that the window owns: the destructor deletes it after saveSettings has used
    // it.
    QSettings *settings = nullptr;
    std::unique_ptr<ResultsHistory> history;
    std::unique_ptr<WindowRunDisplay> runDisplay;
    RunController *runController = nullptr;
    std::unique_ptr<RunLock> runLock; // held from "Begin Benchmark" to the end of the run
    QueueResults *queueResults = nullptr;
    JobQueue *queue = nullptr;             // the jobs; the window owns them
    QueueTableModel *queueTable = nullptr; // the queue table's view of them
    std::unique_ptr<RunProgressView> runProgress;
    DesktopProgress *desktopProgress = nullptr;
};
