#include "os/monotonicclock.h"

namespace monotonicclock {

qint64 nowNs()
{
    return 0;
}

qint64 modifiedAtNs(const QString &)
{
    return 0;
}

} // namespace monotonicclock
