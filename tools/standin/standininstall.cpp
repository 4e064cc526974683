/*
 * Builds a small directory tree that looks like two installed games and a program folder. The
 * public layout function derives the three roots from one folder, then runs a chain of helpers
 * that create folders, write small files and copy one given binary under several names. The
 * helpers share a Failure object and return false through it, so the first step that fails ends
 * the chain and its reason is the one reported. Folders come before the files inside them, since
 * neither writing nor copying a file creates its parent.
 */
#include "standininstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Carries the caller's optional error string through the helpers. fail always returns false, so a
// helper can record the reason and give up in a single return statement.
struct Failure
{
    QString *error;
    bool fail(const QString &reason)
    {
        if (error)
            *error = reason;
        return false;
    }
};

bool makeFolder(const QString &path, Failure &failure)
{
    // mkpath also creates missing parents and succeeds when the folder is already there, so laying
    // out over an earlier tree works.
    if (QDir().mkpath(path))
        return true;
    return failure.fail(QStringLiteral("Cannot create the folder %1").arg(path));
}

bool writeFile(const QString &path, const QByteArray &bytes, Failure &failure)
{
    QFile file(path);
    // Truncate drops the old content of an existing file. A write that accepts fewer bytes than
    // given counts as a failure, just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return failure.fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool copyExecutable(const QString &source, const QString &target, Failure &failure)
{
    // QFile::copy refuses to overwrite, so an older copy has to go first.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return failure.fail(QStringLiteral("Cannot replace %1").arg(target));
    QFile file(source);
    if (!file.copy(target)) {
        return failure.fail(
            QStringLiteral("Cannot copy %1 to %2: %3").arg(source, target, file.errorString()));
    }
    // Read and execute for everyone, write for the owner (0755), whatever permissions the source
    // file had.
    const QFileDevice::Permissions executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther;
    if (!QFile::setPermissions(target, executable))
        return failure.fail(QStringLiteral("Cannot make %1 executable").arg(target));
    return true;
}

bool layOutLevels(const QString &root, const QStringList &levels, const QStringList &demos,
                  Failure &failure)
{
    // Every level gets every demo in the list. An empty demo list still creates the level's
    // folder, which is how a level without timedemos is made.
    for (const QString &level : levels) {
        const QString folder = root + QStringLiteral("/Game/Levels/") + level;
        if (!makeFolder(folder, failure))
            return false;
        for (const QString &demo : demos) {
            if (!writeFile(folder + QLatin1Char('/') + demo + QStringLiteral(".tmd"),
                           standInTimedemoBytes(demo), failure)) {
                return false;
            }
        }
    }
    return true;
}

bool layOutGame(const QString &root, const QString &marker, Failure &failure)
{
    // Creating Game/Config also creates Game, which the marker file needs, so the two operands
    // must keep this order.
    return makeFolder(root + QStringLiteral("/Game/Config"), failure) &&
           writeFile(root + QStringLiteral("/Game/") + marker, QByteArrayLiteral("stand-in pak\n"),
                     failure);
}

} // namespace

StandInInstallation standInInstallation(const QString &folder)
{
    return {folder + QStringLiteral("/Crysis"), folder + QStringLiteral("/Warhead"),
            folder + QStringLiteral("/app")};
}

QByteArray standInTimedemoBytes(const QString &demoName)
{
    // Opaque to the program; distinct per name, with a NUL and high bytes like real data.
    return QByteArrayLiteral("QMTD\0\x01") + demoName.toLatin1() +
           QByteArrayLiteral("\xfe\x80\r\n");
}

bool layOutStandInInstallation(const QString &folder, const QString &standinBinary, QString *error)
{
    Failure failure{error};
    // Checked before anything is created, so a wrong path leaves the folder untouched. isFile also
    // turns down a directory.
    if (!QFileInfo(standinBinary).isFile())
        return failure.fail(
            QStringLiteral("The stand-in game %1 does not exist").arg(standinBinary));

    const StandInInstallation at = standInInstallation(folder);
    const QStringList warheadLevels = {QStringLiteral("airfield"), QStringLiteral("ambush"),
                                       QStringLiteral("avalanche"), QStringLiteral("cargo"),
                                       QStringLiteral("frost")};
    const QString bin32 = QStringLiteral("/Bin32");
    const QString bin64 = QStringLiteral("/Bin64");
    // Evaluation runs left to right and stops at the first false. What earlier steps created stays
    // on disk; a later call replaces those files.
    return layOutGame(at.crysisDir, QStringLiteral("ZPatch1.pak"), failure) &&
           layOutLevels(at.crysisDir, {QStringLiteral("island")},
                        {QStringLiteral("benchmark_gpu"), QStringLiteral("benchmark_cpu")},
                        failure) &&
           layOutLevels(at.crysisDir, {QStringLiteral("ice")}, {QStringLiteral("benchmark_cpu")},
                        failure) &&
           layOutLevels(at.crysisDir, {QStringLiteral("harbor")}, {}, failure) &&
           makeFolder(at.crysisDir + bin32, failure) &&
           copyExecutable(standinBinary, at.crysisDir + bin32 + QStringLiteral("/crysis.exe"),
                          failure) &&
           layOutGame(at.warheadDir, QStringLiteral("VPatch1.pak"), failure) &&
           layOutLevels(at.warheadDir, warheadLevels, {QStringLiteral("flythrough")}, failure) &&
           makeFolder(at.warheadDir + bin32, failure) &&
           makeFolder(at.warheadDir + bin64, failure) &&
           copyExecutable(standinBinary, at.warheadDir + bin32 + QStringLiteral("/crysis.exe"),
                          failure) &&
           copyExecutable(standinBinary, at.warheadDir + bin64 + QStringLiteral("/crysis64.exe"),
                          failure) &&
           makeFolder(at.appDir, failure) &&
           writeFile(at.appDir + QStringLiteral("/crysis_demo1.tmd"),
                     standInTimedemoBytes(QStringLiteral("crysis_demo1")), failure) &&
           writeFile(at.appDir + QStringLiteral("/warhead_demo1.tmd"),
                     standInTimedemoBytes(QStringLiteral("warhead_demo1")), failure) &&
           writeFile(at.appDir + QStringLiteral("/warhead_demo2.tmd"),
                     standInTimedemoBytes(QStringLiteral("warhead_demo2")), failure);
}
