/*
 * Decides how far a job's frame rates can be relied on and puts the decision into words.
 * judgeResult() tries its grounds in a fixed order and returns at the first that holds: a
 * throttled run, then load from other programs, then too few figures, and last the spread against
 * the threshold. verdictCell() and verdictLine() both take the kind's name from verdictName(), so
 * table and text use the same word.
 */
#include "results/resultverdict.h"

#include "results/meanruns.h"
#include "results/steadiness.h"

namespace {

QString coresText(double cores)
{
    return QString::number(cores, 'f', 2);
}

QString runsText(qsizetype runs)
{
    return runs == 1 ? QStringLiteral("1 run") : QStringLiteral("%1 runs").arg(runs);
}

} // namespace

ResultVerdict judgeResult(const QList<double> &fps, bool leaveOutWarmUp, double thresholdPercent,
                          const QList<RunLoad> &loads, const QList<RunSensors> &sensors)
{
    ResultVerdict verdict;
    const int first = firstCountedRun(fps.size(), leaveOutWarmUp);
    // Set before any return, so a throttled or disturbed verdict carries its spread too.
    verdict.spreadPercent = spreadPercent(fps, leaveOutWarmUp);
    // Starting at first keeps a left-out warm-up run from deciding the verdict; runs beyond the
    // end of sensors are not looked at.
    for (int run = first; run < fps.size() && run < sensors.size(); ++run) {
        if (sensors.at(run).throttled) {
            verdict.kind = ResultVerdict::Throttled;
            verdict.reason =
                QStringLiteral("run %1: %2").arg(run + 1).arg(sensors.at(run).throttleReason);
            return verdict;
        }
    }
    // The run the others worked hardest in, among the counted ones.
    int busiest = -1;
    for (int run = first; run < fps.size() && run < loads.size(); ++run) {
        const RunLoad &load = loads.at(run);
        // Both comparisons are strict: a load of exactly DisturbingCores does not count, and of
        // two equally loaded runs the earlier is named.
        if (load.measured && load.otherCores > DisturbingCores &&
            (busiest < 0 || load.otherCores > loads.at(busiest).otherCores))
            busiest = run;
    }
    const qsizetype counted = fps.size() - first;
    if (busiest >= 0) {
        const RunLoad &load = loads.at(busiest);
        verdict.kind = ResultVerdict::Disturbed;
        verdict.reason = QStringLiteral("other programs used %1 of a core during run %2")
                             .arg(coresText(load.otherCores))
                             .arg(busiest + 1);
        // Both texts go into one arg() call, which replaces in a single pass, so a program name
        // holding "%2" is not taken for a placeholder.
        if (!load.heaviest.isEmpty())
            verdict.reason += QStringLiteral(", most of it %1 (%2)")
                                  .arg(load.heaviest, coresText(load.heaviestCores));
        return verdict;
    }
    // The kind is left as the verdict was created; only the reason is filled in.
    if (!verdict.spreadPercent) {
        verdict.reason = counted <= 0 ? QStringLiteral("no frame rates")
                                      : QStringLiteral("one run: no spread to judge");
        return verdict;
    }
    // A spread equal to the threshold is still steady. Rates of 100 and 102 have a mean of 101 and
    // a deviation of 1.41, so a spread of 1.4 %, within 3.0 %.
    const bool steady = *verdict.spreadPercent <= thresholdPercent;
    verdict.kind = steady ? ResultVerdict::Steady : ResultVerdict::Noisy;
    verdict.reason = QStringLiteral("spread %1 over %2, %3 %4")
                         .arg(percentText(*verdict.spreadPercent), runsText(counted),
                              steady ? QStringLiteral("within") : QStringLiteral("more than"),
                              percentText(thresholdPercent));
    return verdict;
}

QString verdictName(ResultVerdict::Kind kind)
{
    switch (kind) {
    case ResultVerdict::Steady:
        return QStringLiteral("steady");
    case ResultVerdict::Noisy:
        return QStringLiteral("noisy");
    case ResultVerdict::Disturbed:
        return QStringLiteral("disturbed");
    case ResultVerdict::Throttled:
        return QStringLiteral("throttled");
    case ResultVerdict::NotChecked:
        break;
    }
    return QStringLiteral("not checked");
}

QString verdictCell(const ResultVerdict &verdict)
{
    // The spread is shown only where it decided the verdict; a throttled or disturbed job may have
    // one, but its cell gives the name alone.
    const bool bySpread =
        verdict.kind == ResultVerdict::Steady || verdict.kind == ResultVerdict::Noisy;
    if (bySpread && verdict.spreadPercent)
        return QStringLiteral("%1 (%2)").arg(verdictName(verdict.kind),
                                             percentText(*verdict.spreadPercent));
    return verdictName(verdict.kind);
}

QString verdictLine(const ResultVerdict &verdict)
{
    return verdictName(verdict.kind) + QStringLiteral(": ") + verdict.reason;
}
