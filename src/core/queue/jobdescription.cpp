#include "queue/jobdescription.h"

#include "queue/jobcapture.h"

QString describeJob(const BenchmarkJob &job, const QString &antialiasText)
{
    QString text;
    switch (job.game) {
    case 0:
        text += QStringLiteral("Crysis - ");
        break;
    case 1:
        text += QStringLiteral("Warhead 32bit - ");
        break;
    case 2:
        text += QStringLiteral("Warhead 64bit - ");
        break;
    default:
        break;
    }

    // The quality letters in the order of the boxes on the form.
    const int levels[] = {
        job.sysSpecTexture,     job.sysSpecObjectDetail,   job.sysSpecShadows,
        job.sysSpecPhysics,     job.sysSpecShading,        job.sysSpecVolumetricEffects,
        job.sysSpecGameEffects, job.sysSpecPostProcessing, job.sysSpecParticles,
        job.sysSpecWater,       job.sysSpecSound};
    const int count = int(sizeof levels / sizeof levels[0]);
    for (int i = 0; i < count; ++i) {
        text += qualityLetter(levels[i]);
        if (i + 1 < count)
            text += QLatin1Char(':');
    }

    text += QLatin1Char(' ') + job.width + QLatin1Char('x') + job.height;
    text += QLatin1Char(' ') + antialiasText;
    text += QLatin1Char(' ') + job.dxLevel;
    if (job.vsync == 1)
        text += QStringLiteral(" Vsync");
    text += QStringLiteral(" (") + job.level + QLatin1Char('/') + job.demoName + QLatin1Char(')');
    if (job.demoLoops > 1)
        text += QLatin1Char(' ') + QString::number(job.demoLoops) + QStringLiteral("runs ");
    return text;
}
