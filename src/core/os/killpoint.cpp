#include "os/killpoint.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <atomic>

namespace killpoint {

namespace {

struct Target
{
    QByteArray step; // empty: none
    int count = 1;
};

Target target()
{
    const QList<QByteArray> parts = qgetenv("QUILLMARK_KILL_AT").split(':');
    Target wanted;
    wanted.step = parts.value(0);
    if (parts.size() > 1)
        wanted.count = std::max(parts.at(1).toInt(), 1);
    return wanted;
}

} // namespace

void reached(const char *step)
{
    static const Target wanted = target();
    static std::atomic<int> times{0};
    if (wanted.step.isEmpty() || wanted.step != step)
        return;
    if (++times == wanted.count)
        killNow();
}

} // namespace killpoint
