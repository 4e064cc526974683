#include "queue/launchvariant.h"

const QList<LaunchSwitch> &launchSwitches()
{
    static const QList<LaunchSwitch> switches{
        {QStringLiteral("WineD3D"),
         {QStringLiteral("PROTON_USE_WINED3D=1")},
         {},
         QStringLiteral("Proton's WineD3D (OpenGL) instead of DXVK")},
        {QStringLiteral("NVAPI"),
         {QStringLiteral("PROTON_ENABLE_NVAPI=1"), QStringLiteral("DXVK_ENABLE_NVAPI=1")},
         {},
         QStringLiteral("NVIDIA's NVAPI through DXVK-NVAPI")},
        {QStringLiteral("GL threading"),
         {QStringLiteral("mesa_glthread=true")},
         {},
         QStringLiteral("Mesa's threaded OpenGL dispatch")},
        {QStringLiteral("RADV GPL"),
         {QStringLiteral("RADV_PERFTEST=gpl")},
         {},
         QStringLiteral("RADV's graphics pipeline library")},
        {QStringLiteral("GameMode"),
         {},
         QStringLiteral("gamemoderun"),
         QStringLiteral("Feral's GameMode while the game runs")},
    };
    return switches;
}

QString variantName(const LaunchVariant &variant)
{
    if (variant.isEmpty())
        return QStringLiteral("usual start");
    QStringList parts;
    if (!variant.startsWith.isEmpty())
        parts << variant.startsWith;
    parts << variant.environment;
    if (!variant.wrapper.isEmpty())
        parts << QStringLiteral("through ") + variant.wrapper;
    return parts.join(QStringLiteral(", "));
}

LaunchProfile variantProfile(const LaunchProfile &usual, const LaunchVariant &variant)
{
    LaunchProfile profile = variant.profile.value_or(usual);
    profile.environment << variant.environment;
    if (!variant.wrapper.isEmpty() && profile.kind != LaunchKind::Steam)
        profile.command = variant.wrapper + QLatin1Char(' ') + profile.command;
    return profile;
}
