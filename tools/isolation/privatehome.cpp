#include "privatehome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

QTemporaryDir *folder = nullptr;

void pointAt(const char *name, const QString &path)
{
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}

} // namespace

QString isolateInPrivateHome(const QString &namePrefix)
{
    if (!folder) {
        folder = new QTemporaryDir(QDir::tempPath() + QLatin1Char('/') + namePrefix +
                                   QStringLiteral("-XXXXXX"));
        std::atexit([] {
            delete folder;
            folder = nullptr;
        });
    }
    const QString base = folder->path();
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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       base + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       base + QStringLiteral("/config"));
    return base;
}
