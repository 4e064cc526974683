#include "privatehome_os.h"

#include <QDir>
#include <QFile>

namespace {

void pointAt(const char *name, const QString &path)
{
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}

} // namespace

void isolateSystemStores(const QString &base)
{
    pointAt("HOME", base + QStringLiteral("/home"));
    pointAt("XDG_CONFIG_HOME", base + QStringLiteral("/config"));
    pointAt("XDG_DATA_HOME", base + QStringLiteral("/data"));
    pointAt("XDG_CACHE_HOME", base + QStringLiteral("/cache"));
    pointAt("XDG_DOCUMENTS_DIR", base + QStringLiteral("/home/Documents"));
    pointAt("XDG_RUNTIME_DIR", base + QStringLiteral("/runtime"));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // No session bus: the user's desktop gets no progress and no notifications from a test.
    // A bus that is not there is named, so that nothing looks for or starts another.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName(QStringLiteral("unix:path=") + base +
                                                          QStringLiteral("/runtime/bus")));
}
