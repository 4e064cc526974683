#pragma once

#include "queue/benchmarkjob.h"

#include "standininstall.h"
#include "testenvironment.h"

#include <QMetaType>

Q_DECLARE_METATYPE(BenchmarkJob)

namespace fixtures {

// Crysis, every quality box at High, "4x", 1920 x 1200, no vsync, two runs, time of day 9,
// no console lines, the island with benchmark_gpu from the level folder, no screenshots.
inline BenchmarkJob crysisAllHighJob()
{
    BenchmarkJob job;
    job.status = StatusQueued;
    for (int *box : {&job.sysSpecVolumetricEffects, &job.sysSpecTexture, &job.sysSpecObjectDetail,
                     &job.sysSpecSound, &job.sysSpecShadows, &job.sysSpecWater, &job.sysSpecPhysics,
                     &job.sysSpecParticles, &job.sysSpecShading, &job.sysSpecPostProcessing,
                     &job.sysSpecGameEffects}) {
        *box = 2;
    }
    job.antialias = 2;
    job.width = QStringLiteral("1920");
    job.height = QStringLiteral("1200");
    job.vsync = 0;
    job.demoLoops = 2;
    job.timeOfDay = 9;
    job.dxLevel = DirectXLevel::DX10;
    job.game = Game::Crysis;
    job.level = QStringLiteral("island");
    job.demoName = QStringLiteral("benchmark_gpu");
    job.demoInAppDir = false;
    job.screenshotFrame = 100;
    job.takeScreenshot = false;
    return job;
}

inline void setAllQuality(BenchmarkJob &job, int level)
{
    for (int *box : {&job.sysSpecVolumetricEffects, &job.sysSpecTexture, &job.sysSpecObjectDetail,
                     &job.sysSpecSound, &job.sysSpecShadows, &job.sysSpecWater, &job.sysSpecPhysics,
                     &job.sysSpecParticles, &job.sysSpecShading, &job.sysSpecPostProcessing,
                     &job.sysSpecGameEffects}) {
        *box = level;
    }
}

inline QString standinBinary()
{
    return testenv::toolsDir() + QStringLiteral("/quillmark-standin");
}

// Lays out a stand-in installation below folder or fails the calling test.
#define LAY_OUT_INSTALLATION(folder)                                                               \
    do {                                                                                           \
        QString layoutError;                                                                       \
        QVERIFY2(layOutStandInInstallation((folder), fixtures::standinBinary(), &layoutError),     \
                 qPrintable(layoutError));                                                         \
    } while (false)

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace fixtures
