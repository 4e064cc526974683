/*
 * Guards a run with a QLockFile: take() tries once without waiting and reports the holder on
 * failure, and release() gives the lock back.
 */
#include "run/runlock.h"

#include "results/resultsfolder.h"

#include <QDir>
#include <QFileInfo>

RunLock::RunLock(const QString &path) : lock(path)
{
    // Only a dead holder makes a lock stale, never its age: runs last for hours.
    lock.setStaleLockTime(0);
}

bool RunLock::take(QString *why)
{
    // A lock already held here counts as taken; one release() still ends it.
    if (lock.isLocked())
        return true;
    // QLockFile does not create missing folders.
    QDir().mkpath(QFileInfo(lock.fileName()).absolutePath());
    if (lock.tryLock(0))
        return true;
    qint64 pid = 0;
    QString hostName;
    QString application;
    // If the holder cannot be read, the defaults above are shown.
    lock.getLockInfo(&pid, &hostName, &application);
    *why = QStringLiteral("Another benchmark run is in progress (%1, process %2). Start this one "
                          "when it has ended.")
               .arg(application.isEmpty() ? QStringLiteral("unknown program") : application)
               .arg(pid);
    return false;
}

void RunLock::release()
{
    if (lock.isLocked())
        lock.unlock();
}

QString RunLock::defaultPath()
{
    return QDir(resultsFolder()).filePath(QStringLiteral("run.lock"));
}
