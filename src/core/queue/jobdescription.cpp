#include "queue/jobdescription.h"

#include "queue/presets.h"
#include "queue/qualitysettings.h"

QString describeJob(const BenchmarkJob &job)
{
    QString text;
    if (gameOfIndex(int(job.game)))
        text += factsOf(job.game).shortName + QStringLiteral(" - ");

    // The quality letters in the order of the boxes on the form.
    QStringList letters;
    for (const QualitySetting &setting : qualitySettings())
        letters << qualityLetter(job.*setting.level);
    text += letters.join(QLatin1Char(':'));

    text += QLatin1Char(' ') + job.width + QLatin1Char('x') + job.height;
    text += QLatin1Char(' ') + presets::antialiasModes().value(job.antialias);
    text += QLatin1Char(' ') + directXLevelName(job.dxLevel);
    if (job.vsync == 1)
        text += QStringLiteral(" Vsync");
    text += QStringLiteral(" (") + job.level + QLatin1Char('/') + job.demoName + QLatin1Char(')');
    if (job.demoLoops > 1)
        text += QLatin1Char(' ') + QString::number(job.demoLoops) + QStringLiteral("runs ");
    if (!job.variant.isEmpty())
        text += (text.endsWith(QLatin1Char(' ')) ? QStringLiteral("[") : QStringLiteral(" [")) +
                variantName(job.variant) + QLatin1Char(']');
    return text;
}
