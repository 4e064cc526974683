#include "benchwindow.h"

#include "privatehome.h"
#include "queue/jobqueue.h"
#include "run/runcontroller.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace benchenv {

void isolate()
{
    isolateInPrivateHome(QStringLiteral("quillmark-bench"));
}

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

void printValues(const char *key, const std::vector<double> &values)
{
    std::printf("%s_median=%.3f\n%s_max=%.3f\n%s_all=", key, median(values), key,
                values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()), key);
    for (std::size_t i = 0; i < values.size(); ++i)
        std::printf("%s%.3f", i ? "," : "", values[i]);
    std::printf("\n");
}

bool waitFor(const std::function<bool()> &done, int timeoutMs, const char *what)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            std::fprintf(stderr, "timed out waiting for %s\n", what);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

} // namespace benchenv

BenchWindow::BenchWindow(const QString &standinBinary, int tickMs, int launchWait)
{
    QString error;
    if (!layOutStandInInstallation(dir.path(), standinBinary, &error)) {
        std::fprintf(stderr, "stand-in installation: %s\n", qPrintable(error));
        std::exit(1);
    }
    const StandInInstallation install = standInInstallation(dir.path());
    host.appDir = install.appDir;
    host.tickMs = tickMs;
    host.launchWait = launchWait;
    dialogs.documents = install.appDir;
    QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    store.clear();
    store.setValue(QStringLiteral("crysisPath"), install.crysisDir);
    store.setValue(QStringLiteral("crysisWarheadPath"), install.warheadDir);
    store.sync();
    win = std::make_unique<MainWindow>();
    win->show();
    // Its first paint and whatever else a new window does once, before anything is measured.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
}

BenchWindow::~BenchWindow() = default;

template <typename T> T *BenchWindow::widget(const char *name)
{
    return win->findChild<T *>(QLatin1String(name));
}

JobQueue &BenchWindow::queue()
{
    return *win->findChild<JobQueue *>();
}

QString BenchWindow::title()
{
    return widget<QGroupBox>("benchmark")->title();
}

QString BenchWindow::status(int row)
{
    return statusText(queue().at(row).job.status);
}

QString BenchWindow::reason(int row)
{
    return statusReason(queue().at(row));
}

void BenchWindow::addJob(const BenchJob &job)
{
    widget<QComboBox>("game")->setCurrentIndex(job.game);
    widget<QComboBox>("timedemo")->setCurrentIndex(job.timedemo);
    widget<QSpinBox>("demoloops")->setValue(job.runs);
    widget<QTextEdit>("customcvars")->setPlainText(job.cvars);
    widget<QPushButton>("addToQueue")->click();
}

void BenchWindow::begin()
{
    widget<QPushButton>("launchBenchmark")->click();
}

void BenchWindow::tick()
{
    controller().tick();
}

RunController &BenchWindow::controller()
{
    return *win->findChild<RunController *>();
}
