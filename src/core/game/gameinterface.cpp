#include "game/gameinterface.h"
#include "game/games.h"
#include "os/regularfile.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace gameiface {

namespace {

// The name of the entry `name` inside `dir`: the name itself when it exists, else an
// entry whose name differs only in letter case, else a null string.
QString matchingEntry(const QString &dir, const QString &name)
{
    const QDir folder(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (folder.exists(name))
        return name;
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

LaunchFields launchFields(Game game)
{
    return {factsOf(game).binDir, factsOf(game).executable};
}

QString marker(GameFolder folder)
{
    return folder == GameFolder::Crysis ? CrysisMarker : WarheadMarker;
}

QString displayName(GameFolder folder)
{
    return folder == GameFolder::Crysis ? QStringLiteral("Crysis")
                                        : QStringLiteral("Crysis Warhead");
}

QStringList launchArguments(const QString &dxLevel)
{
    return {dxLevel == QLatin1String("DX 9") ? QStringLiteral("-DX9") : QStringLiteral("-DX10"),
            QStringLiteral("-DEVMODE"), QStringLiteral("+exec quillmark")};
}

QString gamePath(const QString &root, const QString &fragment)
{
    const QChar separator = QDir::separator();
    const QStringList parts = fragment.split(QLatin1Char('\\'));
    QString path = root;
    bool resolving = true; // once a component is missing, nothing below it can exist
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            path += separator;
        const QString &part = parts.at(i);
        if (part.isEmpty())
            continue;
        if (resolving) {
            const QString actual = matchingEntry(path, part);
            if (actual.isNull()) {
                resolving = false;
                path += part;
            } else {
                path += actual;
            }
        } else {
            path += part;
        }
    }
    return path;
}

QString configPath(const QString &gameDir)
{
    return gamePath(gameDir, ConfigFile);
}

QString levelFolder(const QString &gameDir, const QString &level)
{
    return gamePath(gameDir, LevelsFolder + level);
}

QString resultLogPath(const QString &gameDir, const QString &level)
{
    return gamePath(gameDir, LevelsFolder + level + QLatin1Char('\\') + ResultLogName);
}

QString timedemoCopyPath(const QString &gameDir, const QString &level)
{
    return gamePath(gameDir, LevelsFolder + level + QLatin1Char('\\') + TimedemoCopyName);
}

QString timedemoSourcePath(const QString &gameDir, const QString &level, const QString &demoName,
                           bool demoInAppDir, const QString &appDir)
{
    if (demoInAppDir)
        return gamePath(appDir, QLatin1Char('\\') + demoName + TimedemoSuffix);
    return gamePath(gameDir, LevelsFolder + level + QLatin1Char('\\') + demoName + TimedemoSuffix);
}

QString launchDirectory(const QString &gameDir, const QString &binDir)
{
    return gamePath(gameDir, QLatin1Char('\\') + binDir + QLatin1Char('\\'));
}

QString executablePath(const QString &launchDirectory, const QString &executable)
{
    QString directory = launchDirectory;
    while (directory.endsWith(QDir::separator()) && directory.size() > 1)
        directory.chop(1);
    return gamePath(directory, QLatin1Char('\\') + executable);
}

QString executableProblem(const QString &executablePath)
{
    if (!QFileInfo::exists(executablePath))
        return QString();
    const QString why = regularfile::refusal(executablePath, std::numeric_limits<qint64>::max());
    return why.isEmpty() ? QString()
                         : QStringLiteral("the game's executable %1 %2")
                               .arg(QDir::toNativeSeparators(executablePath), why);
}

} // namespace gameiface
