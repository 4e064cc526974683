#include "results/resultshistory.h"

#include "game/gameinterface.h"
#include "os/machinefacts.h"
#include "queue/queuerows.h"
#include "results/historyrecord.h"

#include <QDateTime>

ResultsHistory::ResultsHistory(const QString &path) : file(path, historyHeader()) {}

bool ResultsHistory::append(const QStringList &record, QString *error)
{
    return file.append(record, error);
}

QStringList ResultsHistory::recordOfRow(const QStandardItemModel *model, int row) const
{
    if (!jobForRow(model, row))
        return {};
    JobEnd end = jobEndOfRow(model, row);
    end.endedAt = QDateTime::currentDateTime();
    end.machine = machineFacts();
    end.wineVersion = wineVersionFor(gameiface::executablePath(
        gameiface::launchDirectory(end.job.gameDir, end.job.binDir), end.job.executable));
    end.launchWrapper = launchWrapper;
    end.environmentNames = launchEnvironmentNames;
    return historyRecord(end);
}

void ResultsHistory::setLaunchEnvironment(const QString &wrapper, const QStringList &names)
{
    launchWrapper = wrapper;
    launchEnvironmentNames = names;
}
