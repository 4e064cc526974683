#pragma once

#include "queue/benchmarkjob.h"
#include "queue/jobfigures.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One job of the queue: its settings and status, and what its runs gave.
struct QueuedJob
{
    quint64 id = 0;      // unique within its queue for as long as the job is in it
    BenchmarkJob job;    // the settings, the status and the launch fields preparation fills in
    QString description; // the "Settings" column
    // The attempts of the job's latest run, oldest first: one, or more when it was retried.
    // Queuing the job again by hand, or starting it anew, clears them.
    QList<JobEnding> attempts;
    // The results shown for the job: those of its last attempt whose log was read. They stay
    // when the job is queued again, until it ends again.
    std::optional<RunResults> results;
    // Why the job has its status when no attempt says so, such as a run cut short.
    QString note;
    Comparison comparison;  // with its earlier run; valid only when it was compared
    QString comparisonText; // the comparison's line, naming its baseline
    RecordedFrameTimes frameTimes;
    bool warmUpLeftOut = false;          // its first of two or more runs is not in its figures
    QList<RunLoad> runLoads;             // other programs' load during each run the watch saw end
    QList<RunSensors> runSensors;        // what the sensors said during each run the watch saw end
    QStringList sensorNotes;             // the sensors that could not be read
    QList<SensorChannel> sensorChannels; // what the values of runSensors' samples are
    ResultVerdict verdict;               // on its figures, once it finished
    // When its latest run began (its first attempt) and ended (its last); invalid until then.
    QDateTime startedAt;
    QDateTime endedAt;
};

// Why a job has its status, as its Status tooltip and the reports say it: the text of its one
// attempt, every attempt ("Attempt 1: Failed: ...") once it was retried, or the note; empty
// while it runs.
QString statusReason(const QueuedJob &job);

// How a job starts afresh: queued again by hand, what its last run said of it no longer
// holds; started, what its earlier run gathered goes too (its results shown stay until the
// run ends); started again as a retry, the attempts before it stay.
enum class JobReset
{
    Requeued,
    Started,
    Retried,
};
void resetJob(QueuedJob &job, JobReset reset);

enum QueueColumn : int
{
    SettingsColumn = 0,
    FpsColumn = 1,
    RuntimeColumn = 2,
    StatusColumn = 3,
};

// The titles of the queue table's columns, in QueueColumn order: "Settings", "Avg. FPS",
// "Runtime" and "Status". The window's table, the runner's table and its CSV use them.
QStringList queueColumnTitles();

// The texts of the job's columns as the table shows them: the description, the frame rates
// and play times joined by ", " ("-" without any) and the status.
QStringList queuedJobTexts(const QueuedJob &job);

// The queue: the jobs in their order. Every change is announced: the table, the journal and
// the runner follow the signals, and the run controller and the queue commands are the only
// ones that make changes.
class JobQueue : public QObject
{
    Q_OBJECT
public:
    using Id = quint64;

    explicit JobQueue(QObject *parent = nullptr);

    int size() const { return int(jobs.size()); }
    bool isEmpty() const { return jobs.isEmpty(); }
    const QueuedJob &at(int index) const { return jobs.at(index); }
    const QList<QueuedJob> &all() const { return jobs; }
    // The index of the job with the id; -1 once it was removed.
    int indexOf(Id id) const;
    // The job with the id; nullptr once it was removed.
    const QueuedJob *find(Id id) const;

    // Adds jobs at the end, each with its description, as "Queued" unless they carry another
    // status; returns the id of the first.
    Id append(const BenchmarkJob &job, const QString &description);
    // Adds whole jobs (with results, as a journal kept them) at the end in one step; their ids
    // are given anew.
    void appendJobs(QList<QueuedJob> added);
    // Removes count jobs from first on.
    void remove(int first, int count = 1);
    void clear();
    // Moves the job at from so that it stands at to.
    void move(int from, int to);

    // Changes the job at index through change (its id stays) and announces it.
    template <typename Change> void change(int index, Change change)
    {
        change(jobs[index]);
        jobs[index].id = ids.at(index);
        emit changed(index, index);
    }

    // Sets the job's status; a job queued by hand loses its attempts, note and comparison.
    void setStatus(int index, JobStatus status);
    // "Toggle status": Queued <-> Skip, Finished/Failed -> Queued, Running untouched.
    void toggleStatus(int index);
    // "Requeue all": every Skip, Finished and Failed job back to Queued.
    void requeueAll();
    // The first job with the status, or -1.
    int firstWithStatus(JobStatus status) const;

signals:
    void aboutToInsert(int first, int last);
    void inserted(int first, int last);
    void aboutToRemove(int first, int last);
    void removed(int first, int last);
    void aboutToMove(int from, int to);
    void moved(int from, int to);
    void changed(int first, int last);

private:
    QList<QueuedJob> jobs;
    QList<Id> ids; // beside jobs: indexOf() looks through these alone
    Id nextId = 1;
};
