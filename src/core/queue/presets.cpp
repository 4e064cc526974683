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
    return {directXLevelName(DirectXLevel::DX9), directXLevelName(DirectXLevel::DX10)};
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
    QStringList items;
    for (const Timedemo &demo : factsOf(game).timedemos)
        items << demo.item;
    return items;
}

QStringList singleQualityBoxes()
{
    QStringList names;
    for (const QualitySetting &setting : qualitySettingsByName())
        names << setting.name;
    return names;
}

} // namespace presets
