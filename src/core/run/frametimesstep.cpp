#include "run/frametimesstep.h"

#include "results/framestatsrow.h"
#include "results/frametimesfile.h"
#include "results/meanruns.h"
#include "results/runstats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

FrameTimesStep::FrameTimesStep() = default;

FrameTimesStep::~FrameTimesStep() = default;

QStringList FrameTimesStep::jobLaunched(const QString &resultLog)
{
    watch.stop();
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

FrameTimesEnd FrameTimesStep::jobEnded(const RunResults *finished)
{
    watch.stop();
    FrameTimesEnd end;
    if (finished)
        end.warmUpLeftOut = leaveOutWarmUp && finished->frameRates().size() >= 2;
    if (file.isEmpty())
        return end;
    if (finished) {
        // The timestamps stay with the job (for the plot and the per-frame export); the file
        // is not needed any more.
        const FrameTimesFile recorded = readFrameTimesFile(file);
        end.frameTimes =
            jobFrameTimes(recorded.timestamps, watch.lineTimes(), finished->playSeconds());
    }
    QFile::remove(file);
    file.clear();
    return end;
}

namespace {

[[maybe_unused]] bool runFromBuildTree() // not on Windows, which has no build-tree recorders
{
#ifdef QUILLMARK_BUILD_TREE
    return QDir::cleanPath(QCoreApplication::applicationDirPath())
        .startsWith(QStringLiteral(QUILLMARK_BUILD_TREE) + QLatin1Char('/'));
#else
    return false;
#endif
}

// The folder that holds the frame-time recorders of each architecture under the name the
// dynamic loader gives $LIB: the build's for a program run from its build tree, the
// installed one beside the program otherwise; empty when it holds no OpenGL capture.
QString captureFolder()
{
    QString folder;
#ifdef QUILLMARK_BUILD_CAPTURE_DIR
    if (runFromBuildTree())
        folder = QStringLiteral(QUILLMARK_BUILD_CAPTURE_DIR);
#endif
#ifdef QUILLMARK_INSTALL_CAPTURE_DIR
    if (folder.isEmpty()) {
        folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                 QStringLiteral(QUILLMARK_INSTALL_CAPTURE_DIR));
    }
#endif
    if (folder.isEmpty() ||
        !QFileInfo::exists(folder + QStringLiteral("/lib64/libquillmark_glcapture.so")))
        return {};
    return folder;
}

} // namespace

QStringList frameTimesEnvironment(const QString &file, const QProcessEnvironment &system)
{
    QStringList lines{QStringLiteral("QUILLMARK_FRAMETIMES=1"),
                      QStringLiteral("QUILLMARK_FRAMETIMES_FILE=") + file};
    // The OpenGL capture, preloaded: the dynamic loader of each process expands $LIB to its own
    // architecture's folder. A list of preloads is split at spaces and colons, so a folder
    // with either in its path cannot be named.
    const QString capture = captureFolder();
    if (!capture.isEmpty() && !capture.contains(QLatin1Char(' ')) &&
        !capture.contains(QLatin1Char(':')))
        lines << QStringLiteral("LD_PRELOAD=") + capture +
                     QStringLiteral("/$LIB/libquillmark_glcapture.so");
#ifdef QUILLMARK_BUILD_LAYER_DIR
    // An installed program has the layer's manifest in share/vulkan/implicit_layer.d, where
    // the loader looks; one run from the build tree points the loader at the build's.
    const QString buildLayers = QStringLiteral(QUILLMARK_BUILD_LAYER_DIR);
    if (runFromBuildTree() &&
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
