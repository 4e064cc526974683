#include "queue/jobdescription.h"

#include "queue/qualitysettings.h"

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
    QStringList letters;
    for (const QualitySetting &setting : qualitySettings())
        letters << qualityLetter(job.*setting.level);
    text += letters.join(QLatin1Char(':'));

    text += QLatin1Char(' ') + job.width + QLatin1Char('x') + job.height;
    text += QLatin1Char(' ') + antialiasText;
    text += QLatin1Char(' ') + job.dxLevel;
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
