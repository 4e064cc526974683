#pragma once

// A window over stand-in installations of both games, and the means to drive its run:
// queue jobs through the form, press the buttons, deliver ticks.
#include "fakedialogs.h"
#include "fakehost.h"
#include "mainwindow.h"
#include "queue/jobqueue.h"
#include "queuetablemodel.h"
#include "results/runstats.h"
#include "run/runcontroller.h"
#include "standininstall.h"
#include "testenvironment.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <memory>

// The lines of a text file that the stand-in or a test's script wrote, without the empty
// line after the last LF; none when the file cannot be read.
inline QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The working directory and arguments the stand-in recorded for its last launch in binDir.
inline QStringList recordedLaunch(const QString &binDir)
{
    return fileLines(binDir + QStringLiteral("/standin-launch.txt"));
}

struct JobSpec
{
    int game = 0;
    int timedemo = 0;
    int runs = 1;
    QString cvars;
    int dxlevel = 1; // "DX 10"
    int quality = 2;
};

class RunFixture
{
public:
    static constexpr int MinGameLifetimeMs = 200;

    // The installation is laid out in a fresh folder, or in `below` inside it.
    explicit RunFixture(const QString &below = QString())
    {
        QString error;
        const QString root = below.isEmpty() ? dir.path() : dir.filePath(below);
        QDir().mkpath(root);
        const bool laidOut = layOutStandInInstallation(
            root, testenv::toolsDir() + QStringLiteral("/quillmark-standin"), &error);
        if (!laidOut)
            qFatal("stand-in installation: %s", qPrintable(error));
        install = standInInstallation(root);
        host.appDir = install.appDir;
        // A game is only taken for started once a tick sees it running. The ticks here come
        // every 15 ms, but a busy machine can hold the test back for longer than a short
        // job lasts, so every game lives at least this long.
        qputenv("QUILLMARK_STANDIN_MIN_LIFETIME_MS", QByteArray::number(MinGameLifetimeMs));
        QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
        store.clear();
        store.setValue(QStringLiteral("crysisPath"), install.crysisDir);
        store.setValue(QStringLiteral("crysisWarheadPath"), install.warheadDir);
        store.sync();
    }

    MainWindow &window()
    {
        if (!win)
            win = std::make_unique<MainWindow>();
        return *win;
    }
    void closeWindow() { win.reset(); }

    template <typename T> T *widget(const char *name)
    {
        return window().findChild<T *>(QLatin1String(name));
    }
    QueueTableModel *model()
    {
        return static_cast<QueueTableModel *>(widget<QTableView>("queueView")->model());
    }
    // The window's queue; the table shows it.
    JobQueue &queue() { return *window().findChild<JobQueue *>(); }
    const QueuedJob &job(int row) { return queue().at(row); }
    QString title() { return widget<QGroupBox>("benchmark")->title(); }
    QString cell(int row, int column) { return model()->index(row, column).data().toString(); }
    QString tooltip(int row, int column)
    {
        return model()->index(row, column).data(Qt::ToolTipRole).toString();
    }
    QString status(int row) { return cell(row, StatusColumn); }
    bool hasArrow(int row)
    {
        return !model()->index(row, FpsColumn).data(Qt::DecorationRole).isNull();
    }
    // The frame rates the job's row shows.
    QList<double> rates(int row)
    {
        const QueuedJob &queued = job(row);
        return queued.results ? queued.results->frameRates() : QList<double>();
    }
    QString reason(int row) { return tooltip(row, StatusColumn); }
    bool beginEnabled() { return widget<QPushButton>("launchBenchmark")->isEnabled(); }
    bool abortEnabled() { return widget<QPushButton>("cancelBenchmark")->isEnabled(); }

    void addJob(const JobSpec &job)
    {
        widget<QComboBox>("sys_spec_global")->setCurrentIndex(job.quality);
        widget<QComboBox>("game")->setCurrentIndex(job.game);
        widget<QComboBox>("timedemo")->setCurrentIndex(job.timedemo);
        widget<QComboBox>("dxlevel")->setCurrentIndex(job.dxlevel);
        widget<QSpinBox>("demoloops")->setValue(job.runs);
        widget<QTextEdit>("customcvars")->setPlainText(job.cvars);
        widget<QPushButton>("addToQueue")->click();
    }
    void begin() { widget<QPushButton>("launchBenchmark")->click(); }
    void abort() { widget<QPushButton>("cancelBenchmark")->click(); }
    RunController &controller() { return *window().findChild<RunController *>(); }
    void tick() { controller().tick(); }

    // Lets events run, then ticks, until the condition holds; false after timeoutMs.
    template <typename Condition> bool tickUntil(Condition done, int timeoutMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QTest::qWait(15);
            titles << title();
            tick();
        }
        return true;
    }

    // Runs the queue to its end: the tick that shows "Benchmark: Finished".
    bool runToFinished(int timeoutMs = 30000)
    {
        return tickUntil([this] { return title() == QLatin1String("Benchmark: Finished"); },
                         timeoutMs);
    }

    std::uint32_t gameProcess() { return Host::current().findGameProcess(); }

    QTemporaryDir dir;
    StandInInstallation install;
    FakeHost host;
    FakeDialogs dialogs;
    QStringList titles;

private:
    std::unique_ptr<MainWindow> win;
};
