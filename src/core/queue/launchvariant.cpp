#include "queue/launchvariant.h"

#include "os/launchcommand.h"

#include <QProcess>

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
    if (profile.kind != LaunchKind::Steam)
        profile.wrapper = QProcess::splitCommand(variant.wrapper) + profile.wrapper;
    return profile;
}

QString variantProblem(const LaunchProfile &usual, const LaunchVariant &variant)
{
    if (variant.wrapper.trimmed().isEmpty())
        return QString();
    if (!quotesClosed(variant.wrapper))
        return QStringLiteral("the wrapper \"%1\" has a quote that is never closed")
            .arg(variant.wrapper);
    if (variant.profile.value_or(usual).kind == LaunchKind::Steam)
        return QStringLiteral("Steam starts the game itself, so it cannot run through the "
                              "wrapper \"%1\": put \"%1 %command%\" in the game's launch "
                              "options in Steam, or choose a way that does not start through "
                              "Steam")
            .arg(variant.wrapper);
    return QString();
}
