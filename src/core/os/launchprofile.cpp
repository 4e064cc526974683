#include "os/launchprofile.h"

#include <algorithm>

#include <QJsonArray>
#include <QProcess>

QString environmentValue(const QStringList &lines, const QString &name)
{
    QString value;
    const QString start = name + QLatin1Char('=');
    for (const QString &line : lines) {
        if (line.startsWith(start))
            value = line.mid(start.size());
    }
    return value;
}

QString launchKindName(LaunchKind kind)
{
    switch (kind) {
    case LaunchKind::Proton:
        return QStringLiteral("proton");
    case LaunchKind::Steam:
        return QStringLiteral("steam");
    case LaunchKind::Wine:
        return QStringLiteral("wine");
    case LaunchKind::Umu:
        return QStringLiteral("umu");
    case LaunchKind::Windows:
        break;
    }
    return QStringLiteral("windows");
}

LaunchKind launchKindFromName(const QString &name)
{
    for (LaunchKind kind :
         {LaunchKind::Proton, LaunchKind::Steam, LaunchKind::Wine, LaunchKind::Umu}) {
        if (name == launchKindName(kind))
            return kind;
    }
    return LaunchKind::Windows;
}

QString commandWord(const QString &path)
{
    // QProcess::splitCommand splits at every character QChar::isSpace() takes for a blank,
    // the no-break space and the ideographic space of many folder names included.
    const bool plain = !path.isEmpty() && std::none_of(path.begin(), path.end(), [](QChar c) {
        return c.isSpace() || c == QLatin1Char('"');
    });
    if (plain)
        return path;
    QString quoted = path;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

LaunchProfile protonProfile(const QString &protonScript, const QString &compatDataPath,
                            const QString &steamRoot, const QString &appId)
{
    LaunchProfile profile;
    profile.kind = LaunchKind::Proton;
    profile.command = commandWord(protonScript) + QStringLiteral(" run");
    profile.environment << QStringLiteral("STEAM_COMPAT_DATA_PATH=") + compatDataPath
                        << QStringLiteral("STEAM_COMPAT_CLIENT_INSTALL_PATH=") + steamRoot;
    if (!appId.isEmpty()) {
        profile.environment << QStringLiteral("SteamAppId=") + appId
                            << QStringLiteral("SteamGameId=") + appId;
    }
    return profile;
}

LaunchProfile steamProfile(const QString &steamCommand, const QString &appId)
{
    LaunchProfile profile;
    profile.kind = LaunchKind::Steam;
    profile.command = steamCommand + QStringLiteral(" -applaunch ") + appId;
    profile.seenWithinSeconds = SteamSeenWithinSeconds;
    return profile;
}

LaunchProfile wineProfile(const QString &wineBinary, const QString &prefix)
{
    LaunchProfile profile;
    profile.kind = LaunchKind::Wine;
    profile.command = commandWord(wineBinary);
    if (!prefix.isEmpty())
        profile.environment << QStringLiteral("WINEPREFIX=") + prefix;
    return profile;
}

LaunchProfile umuProfile(const QString &umuRun, const QString &protonPath, const QString &gameId,
                         const QString &prefix)
{
    LaunchProfile profile;
    profile.kind = LaunchKind::Umu;
    profile.command = commandWord(umuRun);
    profile.environment << QStringLiteral("GAMEID=") + gameId
                        << QStringLiteral("PROTONPATH=") + protonPath;
    if (!prefix.isEmpty())
        profile.environment << QStringLiteral("WINEPREFIX=") + prefix;
    return profile;
}

QString launchLabel(const LaunchProfile &profile)
{
    return profile.label.isEmpty() ? launchSummary(profile) : profile.label;
}

LaunchCommand profileCommand(const LaunchProfile &profile, const QString &executablePath,
                             const QStringList &arguments, QString *missing)
{
    switch (profile.kind) {
    case LaunchKind::Windows:
        break;
    case LaunchKind::Proton:
    case LaunchKind::Wine:
    case LaunchKind::Umu:
        return wrappedCommand({executablePath, arguments}, profile.command, missing);
    case LaunchKind::Steam: {
        QStringList parts = QProcess::splitCommand(profile.command);
        const QString program = parts.isEmpty() ? QString() : findProgram(parts.first());
        if (program.isEmpty()) {
            if (missing)
                *missing = parts.isEmpty() ? QStringLiteral("steam") : parts.first();
            return {executablePath, arguments};
        }
        parts.removeFirst();
        return {program, parts + arguments};
    }
    }
    return launchCommandFor(executablePath, arguments, profile.command, missing);
}

QString launchSummary(const LaunchProfile &profile)
{
    switch (profile.kind) {
    case LaunchKind::Proton:
        return QStringLiteral("%1, prefix %2")
            .arg(profile.command,
                 environmentValue(profile.environment, QStringLiteral("STEAM_COMPAT_DATA_PATH")));
    case LaunchKind::Steam:
        return profile.command;
    case LaunchKind::Wine: {
        const QString prefix = environmentValue(profile.environment, QStringLiteral("WINEPREFIX"));
        return prefix.isEmpty() ? profile.command
                                : QStringLiteral("%1, WINEPREFIX %2").arg(profile.command, prefix);
    }
    case LaunchKind::Umu:
        return QStringLiteral("%1, PROTONPATH %2, WINEPREFIX %3")
            .arg(profile.command,
                 environmentValue(profile.environment, QStringLiteral("PROTONPATH")),
                 environmentValue(profile.environment, QStringLiteral("WINEPREFIX")));
    case LaunchKind::Windows:
        break;
    }
    return windowsCommandSummary(profile.command);
}

QJsonObject profileObject(const LaunchProfile &profile)
{
    return {{QStringLiteral("kind"), launchKindName(profile.kind)},
            {QStringLiteral("label"), launchLabel(profile)},
            {QStringLiteral("command"), profile.command},
            {QStringLiteral("environment"), QJsonArray::fromStringList(profile.environment)},
            {QStringLiteral("seenWithinSeconds"), profile.seenWithinSeconds}};
}

std::optional<LaunchProfile> profileOfObject(const QJsonObject &object)
{
    if (!object.value(QStringLiteral("command")).isString() ||
        object.value(QStringLiteral("command")).toString().trimmed().isEmpty())
        return std::nullopt;
    LaunchProfile profile;
    profile.kind = launchKindFromName(object.value(QStringLiteral("kind")).toString());
    profile.command = object.value(QStringLiteral("command")).toString();
    for (const QJsonValue &line : object.value(QStringLiteral("environment")).toArray())
        profile.environment << line.toString();
    profile.seenWithinSeconds = object.value(QStringLiteral("seenWithinSeconds")).toInt();
    profile.label = object.value(QStringLiteral("label")).toString();
    return profile;
}
