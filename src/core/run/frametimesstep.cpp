#include "run/frametimesstep.h"

#include "results/framestatsrow.h"
#include "results/frametimesfile.h"
#include "results/meanruns.h"
#include "results/runstats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItem>

FrameTimesStep::FrameTimesStep() = default;

FrameTimesStep::~FrameTimesStep() = default;

QStringList FrameTimesStep::jobLaunched(QStandardItem *fpsItem, const QString &resultLog)
{
    watch.stop();
    if (fpsItem) {
        clearRowFrameTimes(fpsItem);
        setRowWarmUpLeftOut(fpsItem, false);
    }
    file.clear();
    if (!enabled)
        return {};
    if (!folder || !folder->isValid()) {
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                 QStringLiteral("/quillmark-frametimes-XXXXXX"));
    }
    if (!folder->isValid())
        return {};
    file = folder->filePath(QStringLiteral("job-%1.qmft").arg(++launches));
    QFile::remove(file);
    watch.start(resultLog);
    return frameTimesEnvironment(file, QProcessEnvironment::systemEnvironment());
}

void FrameTimesStep::jobEnded(QStandardItem *fpsItem, const QStringList &playTimes)
{
    watch.stop();
    if (fpsItem)
        setRowWarmUpLeftOut(fpsItem,
                            leaveOutWarmUp && frameRatesOfCell(fpsItem->text()).size() >= 2);
    if (file.isEmpty())
        return;
    if (fpsItem) {
        // The timestamps stay on the row (for the plot and the per-frame export); the file
        // is not needed any more.
        const FrameTimesFile recorded = readFrameTimesFile(file);
        setRowFrameTimes(fpsItem, jobFrameTimes(recorded.timestamps, watch.lineTimes(), playTimes));
    }
    QFile::remove(file);
    file.clear();
}

QStringList frameTimesEnvironment(const QString &file, const QProcessEnvironment &system)
{
    QStringList lines{QStringLiteral("QUILLMARK_FRAMETIMES=1"),
                      QStringLiteral("QUILLMARK_FRAMETIMES_FILE=") + file};
#ifdef QUILLMARK_BUILD_LAYER_DIR
    // An installed program has the layer's manifest in share/vulkan/implicit_layer.d, where
    // the loader looks; one run from the build tree points the loader at the build's.
    const QString buildLayers = QStringLiteral(QUILLMARK_BUILD_LAYER_DIR);
    const QString buildTree = QStringLiteral(QUILLMARK_BUILD_TREE);
    const bool fromBuildTree =
        QDir::cleanPath(QCoreApplication::applicationDirPath()).startsWith(buildTree + '/');
    if (fromBuildTree &&
        QFileInfo::exists(buildLayers + QStringLiteral("/vulkan/implicit_layer.d/"
                                                       "VkLayer_quillmark_frametimes.json"))) {
        const QString dataDirs = system.value(QStringLiteral("XDG_DATA_DIRS"),
                                              QStringLiteral("/usr/local/share:/usr/share"));
        lines << QStringLiteral("XDG_DATA_DIRS=") + buildLayers + QLatin1Char(':') + dataDirs;
    }
#else
    Q_UNUSED(system)
#endif
    return lines;
}
