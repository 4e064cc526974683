#include "runningcopies.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <sys/types.h>

namespace runningcopies {

QList<qint64> processesOf(const QString &executable)
{
    const QString wanted = QFileInfo(executable).canonicalFilePath();
    QList<qint64> found;
    if (wanted.isEmpty())
        return found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        // Zombies and processes of other users have no readable link.
        if (QFile::symLinkTarget(QStringLiteral("/proc/") + entry + QStringLiteral("/exe")) ==
            wanted) {
            found << pid;
        }
    }
    return found;
}

void endAll(const QString &executable)
{
    for (qint64 pid : processesOf(executable))
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace runningcopies
