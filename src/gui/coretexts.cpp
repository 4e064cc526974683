#include "coretexts.h"

#include "run/runowner.h"

#include <QCoreApplication>

namespace {

// Where lupdate finds them: the run options' labels, the queue's columns and statuses, then
// the steps of a run.
const char *const Texts[] = {
    QT_TRANSLATE_NOOP("Quillmark", "Command"),
    QT_TRANSLATE_NOOP("Quillmark", "Comparison threshold"),
    QT_TRANSLATE_NOOP("Quillmark", "End a game lingering after its last run"),
    QT_TRANSLATE_NOOP("Quillmark", "End a game whose crash dialog appears"),
    QT_TRANSLATE_NOOP("Quillmark", "End a game without CPU time after"),
    QT_TRANSLATE_NOOP("Quillmark", "End a game without a result after"),
    QT_TRANSLATE_NOOP("Quillmark", "Environment"),
    QT_TRANSLATE_NOOP("Quillmark", "Launch through"),
    QT_TRANSLATE_NOOP("Quillmark", "Leave out the first run as warm-up"),
    QT_TRANSLATE_NOOP("Quillmark", "Notify when the run ends"),
    QT_TRANSLATE_NOOP("Quillmark", "Record frame times"),
    QT_TRANSLATE_NOOP("Quillmark", "Keep frame-time files up to"),
    QT_TRANSLATE_NOOP("Quillmark", "Record sensors"),
    QT_TRANSLATE_NOOP("Quillmark", "Repeat runs until steady"),
    QT_TRANSLATE_NOOP("Quillmark", "Retry a failed job"),
    QT_TRANSLATE_NOOP("Quillmark", "Runs until steady, at most"),
    QT_TRANSLATE_NOOP("Quillmark", "Seen within"),
    QT_TRANSLATE_NOOP("Quillmark", "Starts through"),
    QT_TRANSLATE_NOOP("Quillmark", "Steady at a spread of"),
    QT_TRANSLATE_NOOP("Quillmark", "Windows programs start through"),
    QT_TRANSLATE_NOOP("Quillmark", "Settings"),
    QT_TRANSLATE_NOOP("Quillmark", "Avg. FPS"),
    QT_TRANSLATE_NOOP("Quillmark", "Runtime"),
    QT_TRANSLATE_NOOP("Quillmark", "Status"),
    QT_TRANSLATE_NOOP("Quillmark", "Queued"),
    QT_TRANSLATE_NOOP("Quillmark", "Running"),
    QT_TRANSLATE_NOOP("Quillmark", "Skip"),
    QT_TRANSLATE_NOOP("Quillmark", "Finished"),
    QT_TRANSLATE_NOOP("Quillmark", "Failed"),
    QT_TRANSLATE_NOOP("Quillmark", "Idle"),
    QT_TRANSLATE_NOOP("Quillmark", "Aborted!"),
    QT_TRANSLATE_NOOP("Quillmark", "Launching Crysis"),
    QT_TRANSLATE_NOOP("Quillmark", "Running..."),
    QT_TRANSLATE_NOOP("Quillmark", "Aborting..."),
};

} // namespace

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

QStringList coreTexts()
{
    QStringList texts;
    for (const char *text : Texts)
        texts << QString::fromUtf8(text);
    return texts;
}
