#include "os/monotonicclock.h"

#include <QFile>
#include <sys/stat.h>
#include <time.h>

namespace {

qint64 clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

namespace monotonicclock {

qint64 nowNs()
{
    return clockNs(CLOCK_MONOTONIC);
}

qint64 modifiedAtNs(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    const qint64 wallNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return wallNs - (clockNs(CLOCK_REALTIME) - clockNs(CLOCK_MONOTONIC));
}

} // namespace monotonicclock
