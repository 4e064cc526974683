#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

namespace testenv {

namespace {
QTemporaryDir *folder = nullptr;

void makeEnv(const char *name, const QString &path)
{
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}
} // namespace

void isolate()
{
    if (!folder) {
        folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quillmark-test-XXXXXX"));
        std::atexit([] {
            delete folder;
            folder = nullptr;
        });
    }
    const QString base = folder->path();
    makeEnv("HOME", base + QStringLiteral("/home"));
    makeEnv("XDG_CONFIG_HOME", base + QStringLiteral("/config"));
    makeEnv("XDG_DATA_HOME", base + QStringLiteral("/data"));
    makeEnv("XDG_CACHE_HOME", base + QStringLiteral("/cache"));
    makeEnv("XDG_DOCUMENTS_DIR", base + QStringLiteral("/home/Documents"));
    makeEnv("XDG_RUNTIME_DIR", base + QStringLiteral("/runtime"));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       base + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       base + QStringLiteral("/config"));
}

QString root()
{
    return folder ? folder->path() : QString();
}

QString settingsFile()
{
    return QSettings(QStringLiteral("varnok"), QStringLiteral("quillmark")).fileName();
}

void clearSettings()
{
    QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    store.clear();
    store.sync();
}

QString toolsDir()
{
    return QString::fromLocal8Bit(qgetenv("QUILLMARK_TEST_TOOLS"));
}

} // namespace testenv
