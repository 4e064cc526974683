#include "coretexts.h"

#include "run/runowner.h"

#include <QCoreApplication>

QString shownText(const QString &english)
{
    return QCoreApplication::translate("Quillmark", english.toUtf8().constData());
}

QString shownRunTitle(const RunProgress &progress)
{
    // The launch's dots count the seconds; only the words are translated.
    const QString step = progress.phase == RunPhase::Launching
                             ? shownText(QStringLiteral("Launching Crysis")) +
                                   QString(progress.launchTicks, QLatin1Char('.'))
                             : shownText(runStepText(progress));
    return QCoreApplication::translate("Quillmark", "Benchmark: %1").arg(step);
}
