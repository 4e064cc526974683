#include "results/resultshistory.h"

#include "game/gameinterface.h"
#include "os/host.h"
#include "os/machinefacts.h"
#include "queue/jobqueue.h"
#include "results/frametimestore.h"
#include "results/historyrecord.h"

#include <QDateTime>

ResultsHistory::ResultsHistory(const QString &path) : file(path, historyHeader()) {}

bool ResultsHistory::append(const QStringList &record, QString *error)
{
    return file.append(record, error);
}

QStringList ResultsHistory::recordOf(const QueuedJob &job, const JobEnding &attempt,
                                     const QStringList &frameTimeFiles) const
{
    JobEnd end = jobEndOf(job, attempt);
    end.frameTimeFiles = frameTimeFiles;
    end.endedAt = Host::current().now();
    end.machine = machineFacts();
    end.wineVersion = wineVersionFor(gameiface::executablePath(
        gameiface::launchDirectory(end.job.gameDir, end.job.binDir), end.job.executable));
    end.launchWrapper = launchWrapper;
    end.environmentNames = launchEnvironmentNames;
    end.machineNotes = machineNotes;
    end.stack = stack;
    return historyRecord(end);
}

void ResultsHistory::setLaunchEnvironment(const QString &wrapper, const QStringList &names)
{
    launchWrapper = wrapper;
    launchEnvironmentNames = names;
}

QStringList ResultsHistory::keepFrameTimes(const QueuedJob &job, QString *error)
{
    const QStringList kept = frametimestore::keep(path(), job, machineFacts(), error);
    if (frameTimesLimit > 0 && !kept.isEmpty())
        frametimestore::noteRemoved(path(), frametimestore::keepAtMost(path(), frameTimesLimit),
                                    frameTimesLimit, Host::current().now());
    return kept;
}
