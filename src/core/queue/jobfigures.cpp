#include "queue/jobfigures.h"

#include <cmath>

namespace {

std::optional<double> finiteNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A play time as the log writes it, "30.21s": seconds, 0 or more.
std::optional<double> playSecondsOf(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('s')))
        text.chop(1);
    const std::optional<double> seconds = finiteNumber(text);
    if (!seconds || *seconds < 0)
        return std::nullopt;
    return seconds;
}

template <typename Pick> QList<double> allOrNone(const QList<RunFigure> &runs, Pick pick)
{
    QList<double> values;
    values.reserve(runs.size());
    for (const RunFigure &run : runs) {
        const std::optional<double> value = pick(run);
        if (!value)
            return {};
        values << *value;
    }
    return values;
}

} // namespace

QString joinedOrDash(const QStringList &values)
{
    return values.isEmpty() ? QStringLiteral("-") : values.join(QStringLiteral(", "));
}

std::optional<double> frameRateOf(const QString &text)
{
    return finiteNumber(text);
}

RunFigure runFigure(const QString &fpsText, const QString &playTimeText)
{
    return RunFigure{fpsText, playTimeText, finiteNumber(fpsText), playSecondsOf(playTimeText)};
}

RunResults runResultsOf(const QStringList &fpsTexts, const QStringList &playTimeTexts)
{
    RunResults results;
    const qsizetype count = qMax(fpsTexts.size(), playTimeTexts.size());
    for (qsizetype i = 0; i < count; ++i)
        results.runs << runFigure(fpsTexts.value(i), playTimeTexts.value(i));
    return results;
}

QList<double> RunResults::frameRates() const
{
    return allOrNone(runs, [](const RunFigure &run) { return run.fps; });
}

QList<double> RunResults::playSeconds() const
{
    return allOrNone(runs, [](const RunFigure &run) { return run.seconds; });
}

QStringList RunResults::fpsTexts() const
{
    QStringList texts;
    for (const RunFigure &run : runs)
        texts << run.fpsText;
    return texts;
}

QStringList RunResults::playTimeTexts() const
{
    QStringList texts;
    for (const RunFigure &run : runs)
        texts << run.playTimeText;
    return texts;
}

QString RunResults::problem() const
{
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const RunFigure &run = runs.at(i);
        if (!run.fps)
            return QStringLiteral("run %1: Average FPS \"%2\" is not a number")
                .arg(i + 1)
                .arg(run.fpsText.trimmed());
        if (!run.seconds)
            return QStringLiteral("run %1: Play Time \"%2\" is not a number of seconds")
                .arg(i + 1)
                .arg(run.playTimeText.trimmed());
    }
    return {};
}
