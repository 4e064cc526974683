#include "privatehome.h"
#include "privatehome_os.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

QTemporaryDir *folder = nullptr;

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
    isolateSystemStores(base);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       base + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       base + QStringLiteral("/config"));
    return base;
}
