#pragma once

#include "queue/benchmarkjob.h"

#include <QMetaType>
#include <QStringList>

Q_DECLARE_METATYPE(BenchmarkJob)

// Every field of a job as "name=value", in declared order, so that two jobs compare
// field by field and a failed comparison names the field that differs.
inline QStringList jobFields(const BenchmarkJob &job)
{
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    return {
        QStringLiteral("status=") + QString::number(job.status),
        QStringLiteral("sysSpecVolumetricEffects=") + QString::number(job.sysSpecVolumetricEffects),
        QStringLiteral("sysSpecTexture=") + QString::number(job.sysSpecTexture),
        QStringLiteral("sysSpecObjectDetail=") + QString::number(job.sysSpecObjectDetail),
        QStringLiteral("sysSpecSound=") + QString::number(job.sysSpecSound),
        QStringLiteral("sysSpecShadows=") + QString::number(job.sysSpecShadows),
        QStringLiteral("sysSpecWater=") + QString::number(job.sysSpecWater),
        QStringLiteral("sysSpecPhysics=") + QString::number(job.sysSpecPhysics),
        QStringLiteral("sysSpecParticles=") + QString::number(job.sysSpecParticles),
        QStringLiteral("sysSpecShading=") + QString::number(job.sysSpecShading),
        QStringLiteral("sysSpecPostProcessing=") + QString::number(job.sysSpecPostProcessing),
        QStringLiteral("sysSpecGameEffects=") + QString::number(job.sysSpecGameEffects),
        QStringLiteral("antialias=") + QString::number(job.antialias),
        QStringLiteral("width=") + job.width,
        QStringLiteral("height=") + job.height,
        QStringLiteral("vsync=") + QString::number(job.vsync),
        QStringLiteral("demoLoops=") + QString::number(job.demoLoops),
        QStringLiteral("timeOfDay=") + QString::number(job.timeOfDay),
        QStringLiteral("customCvars=") + job.customCvars,
        QStringLiteral("dxLevel=") + directXLevelName(job.dxLevel),
        QStringLiteral("game=") + QString::number(int(job.game)),
        QStringLiteral("level=") + job.level,
        QStringLiteral("demoInAppDir=") + flag(job.demoInAppDir),
        QStringLiteral("demoName=") + job.demoName,
        QStringLiteral("gameDir=") + job.gameDir,
        QStringLiteral("binDir=") + job.binDir,
        QStringLiteral("executable=") + job.executable,
        QStringLiteral("screenshotFrame=") + QString::number(job.screenshotFrame),
        QStringLiteral("takeScreenshot=") + flag(job.takeScreenshot),
        QStringLiteral("variant.startsWith=") + job.variant.startsWith,
        QStringLiteral("variant.environment=") + job.variant.environment.join(QLatin1Char('|')),
        QStringLiteral("variant.wrapper=") + job.variant.wrapper,
        QStringLiteral("variant.profile=") +
            (job.variant.profile ? job.variant.profile->command : QStringLiteral("none")),
    };
}
