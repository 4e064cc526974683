/*
 * Decides when a job that runs until steady may stop, and words the outcome. The spread is the
 * coefficient of variation of the counted runs, and steadyNow() and steadyNote() hold it against
 * the same normalized threshold, so the two agree on what is steady.
 */
#include "results/steadiness.h"

#include "results/meanruns.h"
#include "results/runstats.h"

#include <algorithm>
#include <cmath>

int gameRunCount(const SteadyRule &rule, int jobRuns)
{
    const int own = std::max(1, jobRuns);
    // A job set to 12 runs under a maximum of 10 still plays 12.
    return rule.untilSteady ? std::max(own, rule.normalized().maxRuns) : own;
}

std::optional<double> spreadPercent(const QList<double> &fps, bool leaveOutWarmUp)
{
    const RunStats stats = runStats(countedRuns(fps, leaveOutWarmUp));
    // runStats() leaves the variation at 0 in both cases, which would otherwise pass for perfect
    // agreement.
    if (stats.count < 2 || stats.mean == 0)
        return std::nullopt;
    return stats.variation;
}

bool steadyNow(const SteadyRule &rule, int jobRuns, const QList<double> &fps, bool leaveOutWarmUp)
{
    if (!rule.untilSteady || fps.size() < std::max(1, jobRuns) ||
        fps.size() >= gameRunCount(rule, jobRuns))
        return false;
    const std::optional<double> spread = spreadPercent(fps, leaveOutWarmUp);
    // A missing spread counts as not steady, so the game plays on.
    return spread && *spread <= rule.normalized().thresholdPercent;
}

QString percentText(double percent)
{
    return QString::number(percent, 'f', 1) + QStringLiteral(" %");
}

QString steadyNote(const SteadyRule &rule, const QList<double> &fps, bool leaveOutWarmUp)
{
    const qsizetype runs = fps.size();
    const QString count = runs == 1 ? QStringLiteral("1 run") : QStringLiteral("%1 runs").arg(runs);
    const std::optional<double> spread = spreadPercent(fps, leaveOutWarmUp);
    if (!spread)
        return QStringLiteral("not steady after %1 (no spread)").arg(count);
    const bool steady = *spread <= rule.normalized().thresholdPercent;
    return QStringLiteral("%1 after %2 (spread %3)")
        .arg(steady ? QStringLiteral("steady") : QStringLiteral("not steady"), count,
             percentText(*spread));
}
