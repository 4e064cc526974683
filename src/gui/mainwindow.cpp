#include "mainwindow.h"

#include "desktopprogress.h"
#include "dialogs.h"
#include "formfont.h"
#include "journalnotice.h"
#include "os/host.h"
#include "queue/jobqueue.h"
#include "queue/presets.h"
#include "queue/storedsettings.h"
#include "queueresults.h"
#include "queuetablemodel.h"
#include "results/resultsfolder.h"
#include "results/resultshistory.h"
#include "run/runcontroller.h"
#include "run/runjournal.h"
#include "run/runlock.h"
#include "run/runoptions.h"
#include "runprogressview.h"
#include "ui_mainwindow.h"
#include "windowrundisplay.h"

#include <QAction>
#include <QComboBox>
#include <QSettings>
#include <QTimer>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Quillmark"));
    setFixedSize(width(), height());

    settings = openSettingsStore().release(); // lives as long as the program
    connectButtons();
    fillBoxes();
    setUpQueue();
    restoreSettings();
    // The form's geometry is fixed; its font is chosen to fit it once the texts are in.
    fitFormFont(this);
    setUpRun();
}

void MainWindow::connectButtons()
{
    connect(ui->launchBenchmark, &QPushButton::clicked, this,
            &MainWindow::startBenchmarkButtonClicked);
    connect(ui->addToQueue, &QPushButton::clicked, this, &MainWindow::addToQueueButtonClicked);
    connect(ui->clearSelected, &QPushButton::clicked, this,
            &MainWindow::clearSelectedButtonClicked);
    connect(ui->clearQueue, &QPushButton::clicked, this, &MainWindow::clearAllButtonClicked);
    connect(ui->toggleStatus, &QPushButton::clicked, this, &MainWindow::toggleStatusButtonClicked);
    connect(ui->toggleStatusAll, &QPushButton::clicked, this,
            &MainWindow::toggleStatusAllButtonClicked);
    connect(ui->cancelBenchmark, &QPushButton::clicked, this, &MainWindow::cancelButtonClicked);
    connect(ui->browseCrysis, &QPushButton::clicked, this, &MainWindow::browseCrysisButtonClicked);
    connect(ui->browseCrysisWarhead, &QPushButton::clicked, this,
            &MainWindow::browseCrysisWarheadButtonClicked);
    connect(ui->selcrysisdir, &QPushButton::clicked, this,
            &MainWindow::selectCrysisDirButtonClicked);
    connect(ui->selcrysiswarhead, &QPushButton::clicked, this,
            &MainWindow::selectCrysisWarheadDirButtonClicked);

    // "Run options...": OK stores the edited options, Cancel leaves the store as it is. A run
    // reads them when it begins.
    connect(ui->runOptions, &QPushButton::clicked, this, [this] {
        RunOptions options = readRunOptions(*settings);
        if (Dialogs::current().editRunOptions(this, &options)) {
            writeRunOptions(*settings, options);
            settings->sync();
        }
    });

    // "Find games...": the search runs only now; a chosen installation sets that game's
    // folder and launch profile.
    connect(ui->findGames, &QPushButton::clicked, this, &MainWindow::findGamesButtonClicked);
}

// The quality, anti-aliasing, DirectX and game boxes with their items and slots.
void MainWindow::fillBoxes()
{
    // The quality boxes are filled before their slots are connected, so filling them
    // runs no preset logic.
    ui->sys_spec_global->addItems(presets::qualityLevels());
    ui->sys_spec_global->addItem(presets::customQuality());
    const QStringList singleBoxes = presets::singleQualityBoxes();
    for (const QString &name : singleBoxes)
        findChild<QComboBox *>(name)->addItems(presets::qualityLevels());

    connect(ui->sys_spec_global, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainWindow::sysSpecGlobalCurrentIndexChanged);
    for (const QString &name : singleBoxes) {
        connect(findChild<QComboBox *>(name), qOverload<int>(&QComboBox::currentIndexChanged), this,
                &MainWindow::sysSpecSubCurrentIndexChanged);
    }

    for (const QString &mode : presets::antialiasModes())
        ui->antialias->addItem(mode);
    for (const QString &level : presets::directXLevels())
        ui->dxlevel->addItem(level);

    // Adding "Crysis" to the empty game box makes it current, which fills the timedemo list.
    connect(ui->game, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainWindow::gameCurrentIndexChanged);
    for (const QString &game : presets::games())
        ui->game->addItem(game);
}

// The queue, its table and what shows its results and the run's progress.
void MainWindow::setUpQueue()
{
    // The window owns the queue, and the table shows it; both go with the window.
    queue = new JobQueue(this);
    queueTable = new QueueTableModel(*queue, this);
    ui->queueView->setModel(queueTable);
    ui->queueView->setColumnWidth(0, 420);
    history = std::make_unique<ResultsHistory>(resultsHistoryPath());
    queueResults = new QueueResults(this, ui->queueView, *queue, history->path(), *settings);
    connect(queueResults->addMenuAction(tr("Queue variants..."), "queueVariantsAction"),
            &QAction::triggered, this, &MainWindow::queueVariants);
    runProgress = std::make_unique<RunProgressView>(ui->benchmark);
    // The notification at a run's end brings the window back when clicked.
    desktopProgress = new DesktopProgress(QString(), this);
    connect(desktopProgress, &DesktopProgress::activated, this, [this] {
        showNormal();
        raise();
        activateWindow();
    });
}

// The run controller with its journal, the lock, the offer to restore an interrupted run and
// the directory checks' timer.
void MainWindow::setUpRun()
{
    runDisplay = std::make_unique<WindowRunDisplay>(*this);
    runController = new RunController(*runDisplay, *queue, history.get(), this);
    runController->setJournal({windowJournalPath(), {}, {}});
    runLock = std::make_unique<RunLock>();
    // A run that ended early left its journal: the user may take its queue up again.
    offerJournalRestore(this, *queue, windowJournalPath());

    crysisCheckTimer = new QTimer(this);
    connect(crysisCheckTimer, &QTimer::timeout, this, &MainWindow::crysisCheckTimerUpdate);
    crysisCheckTimer->start(Host::current().tickIntervalMs());
}

MainWindow::~MainWindow()
{
    saveSettings();
    crysisCheckTimer->stop();
    // The controller shows the run through runDisplay, so it goes first.
    delete runController;
    delete settings;
    delete ui;
}
