#include "privatexserver.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

PrivateXServer::~PrivateXServer()
{
    stop();
}

bool PrivateXServer::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

bool PrivateXServer::start(const QString &screen, int timeoutMs)
{
    stop();
#ifdef Q_OS_LINUX
    xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!xvfb.waitForStarted()) {
        problem = QStringLiteral("Xvfb did not start: ") + xvfb.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (!xvfb.canReadLine()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !xvfb.waitForReadyRead(int(left))) {
            problem = QStringLiteral("Xvfb wrote no display number within %1 ms").arg(timeoutMs);
            stop();
            return false;
        }
    }
    const QByteArray number = xvfb.readLine().trimmed();
    if (number.isEmpty()) {
        problem = QStringLiteral("Xvfb wrote an empty display number");
        stop();
        return false;
    }
    name = QLatin1Char(':') + QString::fromLatin1(number);
    return true;
}

void PrivateXServer::stop()
{
    name.clear();
    if (xvfb.state() == QProcess::NotRunning)
        return;
    xvfb.terminate();
    if (!xvfb.waitForFinished(10000)) {
        xvfb.kill();
        xvfb.waitForFinished(10000);
    }
}
