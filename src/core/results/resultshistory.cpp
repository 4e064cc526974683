#include "results/resultshistory.h"

#include "game/gameinterface.h"
#include "os/machinefacts.h"
#include "queue/queuerows.h"
#include "results/historyrecord.h"

#include <QDateTime>

ResultsHistory::ResultsHistory(const QString &path) : file(path, historyHeader()) {}

bool ResultsHistory::jobEnded(const QStandardItemModel *model, int row, QString *error)
{
    if (!jobForRow(model, row))
        return true;
    JobEnd end = jobEndOfRow(model, row);
    end.endedAt = QDateTime::currentDateTime();
    end.machine = machineFacts();
    end.wineVersion = wineVersionFor(gameiface::executablePath(
        gameiface::launchDirectory(end.job.gameDir, end.job.binDir), end.job.executable));
    end.launchWrapper = launchWrapper;
    end.environmentNames = launchEnvironmentNames;
    return file.append(historyRecord(end), error);
}

void ResultsHistory::setLaunchEnvironment(const QString &wrapper, const QStringList &names)
{
    launchWrapper = wrapper;
    launchEnvironmentNames = names;
}
