// A long unattended run: 200 jobs against a fast stand-in game. Every row ends "Finished"
// with the values its own log held, memory stays flat, and no file handle or process is
// left behind.
#include "guitestmain.h"
#include "run/gamelauncher.h"
#include "runfixture.h"
#include "runrecorder.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

int openFileDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// Processes whose parent is this one, zombies included.
int childProcesses()
{
    const QByteArray self = QByteArray::number(::getpid());
    int children = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self)
            ++children;
    }
    return children;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool FreedMemoryIsHeldBack = true; // AddressSanitizer's quarantine
#else
constexpr bool FreedMemoryIsHeldBack = false;
#endif

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    void twoHundredJobs()
    {
        const int jobs = 200;
        RunFixture run;
        for (int i = 0; i < jobs; ++i) {
            // Three games and one to three runs per job, so a row showing another job's
            // results would show the wrong number of values.
            run.addJob({i % 3, 0, 1 + i % 3, QStringLiteral("standin_run_ms=1"), i % 2, i % 4});
        }
        RunRecorder recorder(run.queue());
        int finished = 0;
        qint64 residentAt20 = 0;
        int descriptorsAt20 = 0;
        QSet<JobQueue::Id> finishedJobs;
        QObject::connect(&run.queue(), &JobQueue::changed, &run.queue(), [&](int first) {
            const QueuedJob &job = run.queue().at(first);
            if (job.job.status != StatusFinished || finishedJobs.contains(job.id))
                return;
            finishedJobs.insert(job.id);
            if (++finished == 20) {
                residentAt20 = residentKb();
                descriptorsAt20 = openFileDescriptors();
            }
        });

        run.begin();
        const bool ended = run.runToFinished(170000);
        QVERIFY2(ended, qPrintable(QStringLiteral("%1 jobs finished; title %2; first rows: %3 %4")
                                       .arg(finished)
                                       .arg(run.title(), run.status(0), run.reason(0))));
        run.tick();
        QCOMPARE(run.title(), QStringLiteral("Benchmark: Idle"));

        for (int row = 0; row < jobs; ++row) {
            QCOMPARE(run.status(row), QStringLiteral("Finished"));
            QCOMPARE(recorder.statusesOfRow(row),
                     QStringList({QStringLiteral("Running"), QStringLiteral("Finished")}));
            const QStringList rates = run.cell(row, 1).split(QStringLiteral(", "));
            QCOMPARE(rates.size(), 1 + row % 3);
            QCOMPARE(run.cell(row, 2).split(QStringLiteral(", ")).size(), 1 + row % 3);
            QCOMPARE(run.cell(row, 1), recorder.logAtResults(row));
        }
        QCOMPARE(finished, jobs);

        // Nothing left behind: no game, no child process, no process object, no handle.
        QTRY_COMPARE_WITH_TIMEOUT(run.gameProcess(), 0u, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(), 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(GameLauncher::liveLaunches(), 0, 10000);
        QVERIFY2(openFileDescriptors() <= descriptorsAt20,
                 qPrintable(QStringLiteral("%1 open file descriptors, %2 at job 20")
                                .arg(openFileDescriptors())
                                .arg(descriptorsAt20)));
        // 180 more jobs: a leak of even a few kilobytes a job would show.
        const qint64 growthKb = residentKb() - residentAt20;
        qInfo("resident memory: %lld kB at job 20, %+lld kB at job 200",
              static_cast<long long>(residentAt20), static_cast<long long>(growthKb));
        if (!FreedMemoryIsHeldBack)
            QVERIFY2(growthKb < 4 * 1024, qPrintable(QString::number(growthKb)));
    }
};

QUILLMARK_GUI_TEST_MAIN(TestSoak)
#include "test_soak.moc"
