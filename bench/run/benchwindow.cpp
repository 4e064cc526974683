#include "benchwindow.h"

#include "queue/queuerows.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace benchenv {

namespace {
QTemporaryDir *folder = nullptr;

void makeEnv(const char *name, const QString &path)
{
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}
} // namespace

void isolate()
{
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quillmark-bench-XXXXXX"));
    std::atexit([] { delete folder; });
    const QString base = folder->path();
    makeEnv("HOME", base + QStringLiteral("/home"));
    makeEnv("XDG_CONFIG_HOME", base + QStringLiteral("/config"));
    makeEnv("XDG_DATA_HOME", base + QStringLiteral("/data"));
    makeEnv("XDG_CACHE_HOME", base + QStringLiteral("/cache"));
    makeEnv("XDG_RUNTIME_DIR", base + QStringLiteral("/runtime"));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       base + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       base + QStringLiteral("/config"));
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
    platform.appDir = install.appDir;
    platform.tickMs = tickMs;
    platform.launchWait = launchWait;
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

QStandardItemModel *BenchWindow::model()
{
    return static_cast<QStandardItemModel *>(widget<QTableView>("queueView")->model());
}

QString BenchWindow::title()
{
    return widget<QGroupBox>("benchmark")->title();
}

QString BenchWindow::status(int row)
{
    return model()->item(row, StatusColumn)->text();
}

QString BenchWindow::reason(int row)
{
    return model()->item(row, StatusColumn)->toolTip();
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
    QMetaObject::invokeMethod(win.get(), "crysisCheckTimerUpdate");
}
