#include "testenvironment.h"

#include "privatehome.h"
#include "privatexserver.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace testenv {

namespace {
QString folder;
} // namespace

void isolate()
{
    folder = isolateInPrivateHome(QStringLiteral("quillmark-test"));
}

QString root()
{
    return folder;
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

QString vkcubeMissing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("vkcube")).isEmpty() ||
        !PrivateXServer::available() || lavapipeManifests().isEmpty())
        return QStringLiteral("needs vkcube (vulkan-tools), Xvfb and lavapipe "
                              "(mesa-vulkan-drivers)");
    return {};
}

QString toolsDir()
{
    return QString::fromLocal8Bit(qgetenv("QUILLMARK_TEST_TOOLS"));
}

QString lavapipeManifests()
{
    const QDir folder(QStringLiteral("/usr/share/vulkan/icd.d"));
    QStringList found = folder.entryList({QStringLiteral("lvp_icd*.json")}, QDir::Files);
    for (QString &name : found)
        name = folder.filePath(name);
    return found.join(QLatin1Char(':'));
}

} // namespace testenv
