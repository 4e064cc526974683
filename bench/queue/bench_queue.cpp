// The queue's commands on a 10 000-row queue in the real window, each timed from the click
// until the window has handled everything it caused (the repaint included):
//
// - "Add to queue": one row appended;
// - "Clear selected": the first row removed, so every row below moves up;
// - "Toggle status": one row in the middle;
// - "Requeue all": every row "Finished" before;
// - "Clear all": every row removed;
// - "Load queue...": a queue file of 10 000 jobs read, expanded and appended to an empty queue,
//   and the reader's share of it alone.
//
//   bench-queue [--brief]      prints key=value lines: medians and maxima in ms, of the clock
//                              (KEY_ms_*) and of the processor time (KEY_cpu_ms_*)
#include "fakedialogs.h"
#include "fakehost.h"
#include "mainwindow.h"
#include "privatehome.h"
#include "queue/jobdescription.h"
#include "queue/jobqueue.h"
#include "queue/queuefile.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

namespace {

constexpr int Rows = 10000;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printValues(const char *key, const std::vector<double> &values)
{
    std::printf("%s_median=%.3f\n%s_max=%.3f\n", key, median(values), key,
                *std::max_element(values.begin(), values.end()));
}

struct Timing
{
    double wallMs;
    double cpuMs;
};

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void printTimings(const char *key, const std::vector<Timing> &timings)
{
    std::vector<double> wall, cpu;
    for (const Timing &timing : timings) {
        wall.push_back(timing.wallMs);
        cpu.push_back(timing.cpuMs);
    }
    printValues((std::string(key) + "_ms").c_str(), wall);
    printValues((std::string(key) + "_cpu_ms").c_str(), cpu);
}

// Handles every event that is waiting, paints included.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class QueueBench
{
public:
    QueueBench()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
    }

    QTableView *view() { return window->findChild<QTableView *>(QStringLiteral("queueView")); }
    QAbstractItemModel *model() { return view()->model(); }
    JobQueue &queue() { return *window->findChild<JobQueue *>(); }
    void click(const char *button)
    {
        window->findChild<QPushButton *>(QLatin1String(button))->click();
    }

    // The queue at `rows` rows of the form's job, every one with the given status.
    void fill(int rows, JobStatus status)
    {
        if (queue().size() > rows)
            queue().remove(rows, queue().size() - rows);
        const BenchmarkJob job = jobOfTheForm();
        QList<QueuedJob> added;
        for (int row = queue().size(); row < rows; ++row) {
            QueuedJob queued;
            queued.job = job;
            queued.description = describeJob(job);
            added << queued;
        }
        queue().appendJobs(added);
        for (int row = 0; row < rows; ++row) {
            if (queue().at(row).job.status != status)
                queue().setStatus(row, status);
        }
        settle();
    }

    // Milliseconds from calling `command` until the window has handled what it caused: the
    // time on the clock and the processor time the program spent in it (on a shared machine
    // the clock also counts the time other programs had the processor).
    static Timing timed(const std::function<void()> &command)
    {
        settle();
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = processCpuMs();
        command();
        settle();
        return {double(clock.nsecsElapsed()) / 1e6, processCpuMs() - cpuBefore};
    }

    FakeHost host;
    FakeDialogs dialogs;

private:
    BenchmarkJob jobOfTheForm()
    {
        click("addToQueue");
        const BenchmarkJob job = queue().at(queue().size() - 1).job;
        queue().remove(queue().size() - 1);
        return job;
    }

    std::unique_ptr<MainWindow> window;
};

// Five lists that multiply to 10 000 jobs (10 x 10 x 10 x 2 x 5).
QByteArray queueFileOfTenThousandJobs()
{
    return R"({"jobs": [{"demoloops": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
                         "timeofday": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9],
                         "r_width": [640, 800, 1024, 1152, 1280, 1366, 1440, 1600, 1680, 1920],
                         "sys_spec_Water": ["Low", "Medium"], "antialias": [0, 1, 2, 3, 4]}]})";
}

} // namespace

int main(int argc, char **argv)
{
    isolateInPrivateHome(QStringLiteral("quillmark-bench"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool brief = app.arguments().contains(QStringLiteral("--brief"));
    const int rounds = brief ? 1 : 15;

    QueueBench bench;
    QTemporaryDir dir;
    const QString queuePath = dir.filePath(QStringLiteral("queue.json"));
    QFile file(queuePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(queueFileOfTenThousandJobs()) < 0)
        return 1;
    file.close();

    std::vector<Timing> add, remove, toggle, requeue, clear, load, read;
    for (int round = 0; round < rounds; ++round) {
        bench.fill(Rows, StatusQueued);
        add.push_back(QueueBench::timed([&] { bench.click("addToQueue"); }));

        bench.fill(Rows, StatusQueued);
        bench.view()->setCurrentIndex(bench.model()->index(0, 0));
        remove.push_back(QueueBench::timed([&] { bench.click("clearSelected"); }));

        bench.fill(Rows, StatusQueued);
        bench.view()->setCurrentIndex(bench.model()->index(Rows / 2, 0));
        toggle.push_back(QueueBench::timed([&] { bench.click("toggleStatus"); }));

        bench.fill(Rows, StatusFinished);
        requeue.push_back(QueueBench::timed([&] { bench.click("toggleStatusAll"); }));

        bench.fill(Rows, StatusQueued);
        clear.push_back(QueueBench::timed([&] { bench.click("clearQueue"); }));

        bench.dialogs.setNextOpenFile(queuePath);
        QAction *loadQueue = bench.view()->findChild<QAction *>(QStringLiteral("loadQueueAction"));
        load.push_back(QueueBench::timed([&] { loadQueue->trigger(); }));
        // The reader's share of it: the file read and expanded into jobs, no rows.
        read.push_back(QueueBench::timed([&] {
            const QueueFile queue = parseQueueFile(queueFileOfTenThousandJobs(), queuePath);
            if (queue.jobs.size() != Rows)
                std::abort();
        }));
        if (bench.model()->rowCount() != Rows || !bench.dialogs.messages.isEmpty()) {
            std::fprintf(stderr, "the queue file did not load as %d rows\n", Rows);
            return 1;
        }
    }
    std::printf("rows=%d\n", Rows);
    printTimings("add", add);
    printTimings("remove_first", remove);
    printTimings("toggle", toggle);
    printTimings("requeue_all", requeue);
    printTimings("clear_all", clear);
    printTimings("load", load);
    printTimings("read", read);
    return 0;
}
