#include "queue/presets.h"
#include "game/games.h"

#include "queue/qualitysettings.h"

namespace presets {

QStringList qualityLevels()
{
    return {QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High"),
            QStringLiteral("VeryHigh")};
}

QString customQuality()
{
    return QStringLiteral("Custom");
}

QStringList antialiasModes()
{
    return {QStringLiteral("No AA"), QStringLiteral("2x"),  QStringLiteral("4x"),
            QStringLiteral("8x"),    QStringLiteral("8xQ"), QStringLiteral("16x"),
            QStringLiteral("16xQ")};
}

QStringList directXLevels()
{
    return {QStringLiteral("DX 9"), QStringLiteral("DX 10")};
}

QStringList games()
{
    QStringList names;
    for (const GameFacts &facts : Games)
        names << facts.boxName;
    return names;
}

QStringList timedemos(Game game)
{
    if (folderOf(game) == GameFolder::Crysis) {
        return {QStringLiteral("benchmark_gpu"), QStringLiteral("benchmark_cpu 1"),
                QStringLiteral("benchmark_cpu 2"), QStringLiteral("crysis_demo1")};
    }
    return {QStringLiteral("airfield"),     QStringLiteral("ambush"),
            QStringLiteral("avalanche"),    QStringLiteral("cargo"),
            QStringLiteral("frost"),        QStringLiteral("warhead_demo1"),
            QStringLiteral("warhead_demo2")};
}

QStringList singleQualityBoxes()
{
    QStringList names;
    for (const QualitySetting &setting : qualitySettingsByName())
        names << setting.name;
    return names;
}

} // namespace presets
