#include "queue/jobsummary.h"

#include "queue/presets.h"
#include "queue/qualitysettings.h"

#include <QStringList>
#include <array>

namespace {

// "Low", "Medium", "High", "Very High"; empty for a level no box has.
QString levelName(int level)
{
    const QString name = presets::qualityLevels().value(level);
    return name == QLatin1String("VeryHigh") ? QStringLiteral("Very High") : name;
}

// "Texture" of "Texture Quality": the setting's label without the word every label repeats.
QString settingName(const QualitySetting &setting)
{
    QString name = setting.label;
    if (name.endsWith(QLatin1String(" Quality")))
        name.chop(8);
    return name;
}

// The level most settings have (the lowest of equals), then each setting that differs.
QString qualityText(const BenchmarkJob &job)
{
    const QList<QualitySetting> &settings = qualitySettings();
    std::array<int, 4> counts{};
    for (const QualitySetting &setting : settings) {
        const int level = job.*setting.level;
        if (level >= 0 && level < int(counts.size()))
            ++counts[size_t(level)];
    }
    int common = 0;
    for (int level = 1; level < int(counts.size()); ++level) {
        if (counts[size_t(level)] > counts[size_t(common)])
            common = level;
    }
    QStringList others;
    for (const QualitySetting &setting : settings) {
        const int level = job.*setting.level;
        if (level != common)
            others << settingName(setting) + QLatin1Char(' ') +
                          (levelName(level).isEmpty() ? QString::number(level) : levelName(level));
    }
    if (others.isEmpty())
        return QStringLiteral("All ") + levelName(common);
    return levelName(common) + QStringLiteral(" (") + others.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

QString antialiasText(int antialias)
{
    if (antialias == 0)
        return QStringLiteral("no AA");
    const QString mode = presets::antialiasModes().value(antialias);
    return (mode.isEmpty() ? QString::number(antialias) : mode) + QStringLiteral(" AA");
}

} // namespace

QString jobSummary(const BenchmarkJob &job)
{
    QStringList parts{qualityText(job), job.width + QStringLiteral(" x ") + job.height,
                      antialiasText(job.antialias)};
    if (!job.dxLevel.isEmpty())
        parts << job.dxLevel;
    if (job.vsync == 1)
        parts << QStringLiteral("vsync");
    parts << job.level + QLatin1Char('/') + job.demoName;
    parts << (job.demoLoops == 1 ? QStringLiteral("1 run")
                                 : QString::number(job.demoLoops) + QStringLiteral(" runs"));
    if (!job.variant.isEmpty())
        parts << variantName(job.variant);
    return parts.join(QStringLiteral(", "));
}
