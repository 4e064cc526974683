#include "program32.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool kernelRuns(const QString &program, const QStringList &wrongArguments)
{
    QProcess probe;
    probe.start(program, wrongArguments);
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 2;
}

} // namespace

Program32 howToStart32Bit(const QString &program, const QStringList &wrongArguments)
{
    Program32 how;
    if (!QFileInfo::exists(program)) {
        how.skipReason = QStringLiteral("no 32-bit build (g++-multilib)");
    } else if (!kernelRuns(program, wrongArguments)) {
        const QString qemu = QStandardPaths::findExecutable(QStringLiteral("qemu-i386"));
        if (qemu.isEmpty())
            how.skipReason = QStringLiteral("this kernel runs no 32-bit programs, and qemu-i386 "
                                            "(qemu-user) is not there");
        else
            how.prefix = {qemu, QStringLiteral("-L"), QStringLiteral("/")};
    }
    return how;
}
