/*
 * Judges whether a job's frame rates moved against an earlier set of runs, and words the result
 * for tables and a tooltip. compareRuns() reduces both lists to run statistics and settles the
 * verdict in two stages: threshold and ranges first, then the spread of an unsteady side.
 * compareWithHistory() feeds it from a baseline and the job's own history record. The text
 * functions read the finished Comparison and judge nothing again, so a change to how its flags are
 * set has to be matched in the reason texts.
 */
#include "results/comparison.h"

#include "results/historycolumns.h"
#include "results/meanruns.h"
#include "results/runstats.h"

#include <cmath>

namespace {

// The change as it is shown, with one decimal: the verdict goes by the figure shown.
double roundedPercent(double value)
{
    const double rounded = std::round(value * 10.0) / 10.0;
    return rounded == 0 ? 0.0 : rounded; // no "-0.0"
}

QString plainReasonText(const Comparison &c);

QString reasonText(const Comparison &c)
{
    // Asked first because withinNoise means a faster or slower verdict was withdrawn. With the
    // ranges apart, plainReasonText() would say the change was not more than the threshold, which
    // is untrue in that case.
    if (c.withinNoise)
        return c.beforeNoisy ? QStringLiteral("change within the noise of the earlier run")
                             : QStringLiteral("change within the noise of this run");
    QString text = plainReasonText(c);
    // An unsteady side is mentioned even when it did not decide the verdict.
    if (c.beforeNoisy)
        text += QStringLiteral("; the earlier run was not steady (spread %1)")
                    .arg(percentText(c.beforeSpread));
    if (c.afterNoisy)
        text +=
            QStringLiteral("; this run was not steady (spread %1)").arg(percentText(c.afterSpread));
    return text;
}

QString plainReasonText(const Comparison &c)
{
    if (c.oneRun)
        return QStringLiteral("one run: no spread");
    if (c.rangesOverlap)
        return QStringLiteral("the runs' ranges overlap");
    // With the noise case handled by the caller and the ranges apart, a same verdict can come from
    // the threshold alone.
    if (c.verdict == Verdict::SameWithinNoise)
        return QStringLiteral("not more than %1 %").arg(c.thresholdPercent);
    return QStringLiteral("the runs' ranges do not overlap");
}

} // namespace

Comparison compareRuns(const QList<double> &before, const QList<double> &after,
                       double thresholdPercent, double steadyPercent)
{
    Comparison c;
    c.thresholdPercent = thresholdPercent;
    const RunStats old = runStats(before);
    const RunStats now = runStats(after);
    // The earlier mean is the divisor below, so 0 is turned away together with an empty side.
    if (old.count == 0 || now.count == 0 || old.mean == 0)
        return c;
    c.valid = true;
    c.beforeMean = old.mean;
    c.beforeRuns = old.count;
    c.afterRuns = now.count;
    c.afterMean = now.mean;
    // Means of 50 and 47.53 give -4.94, kept as -4.9; the tests below use that rounded figure.
    c.changePercent = roundedPercent(100.0 * (now.mean - old.mean) / old.mean);
    c.oneRun = old.count == 1 || now.count == 1;
    // Ranges that merely touch overlap: 47 to 48 and 48 to 49 share the 48.
    c.rangesOverlap = now.minimum <= old.maximum && old.minimum <= now.maximum;
    // A change equal to the threshold is not beyond it: at a threshold of 3, a change of 3.04 is
    // rounded to 3.0 and stays the same.
    const bool beyondThreshold = std::abs(c.changePercent) > thresholdPercent;
    if (beyondThreshold && (c.oneRun || !c.rangesOverlap))
        c.verdict = c.changePercent > 0 ? Verdict::Faster : Verdict::Slower;
    c.beforeSpread = old.variation;
    c.afterSpread = now.variation;
    // A single run has no spread to judge, so it is not called noisy.
    c.beforeNoisy = old.count > 1 && old.variation > steadyPercent;
    c.afterNoisy = now.count > 1 && now.variation > steadyPercent;
    const double change = std::abs(c.changePercent);
    // This can withdraw a verdict but not create one. With steadyPercent 5 and an earlier spread
    // of 6, a change of 4.9 is withdrawn, while one of 7 stands unless the other side's spread
    // covers it.
    c.withinNoise =
        c.verdict != Verdict::SameWithinNoise &&
        ((c.beforeNoisy && change <= c.beforeSpread) || (c.afterNoisy && change <= c.afterSpread));
    if (c.withinNoise)
        c.verdict = Verdict::SameWithinNoise;
    return c;
}

JobComparison compareWithHistory(const BaselineFinder &finder, const QStringList &header,
                                 const QStringList &fields, double thresholdPercent,
                                 double steadyPercent)
{
    JobComparison compared;
    compared.baseline = finder.find(header, fields);
    if (!compared.baseline.found)
        return compared;
    // A column the header lacks, or a record too short to reach it, reads as empty text.
    const auto field = [&](QLatin1String column) {
        const qsizetype at = header.indexOf(column);
        return at < 0 ? QString() : fields.value(at);
    };
    compared.comparison = compareRuns(compared.baseline.frameRates,
                                      countedRunValues(runFrameRates(field(historycolumn::runFps)),
                                                       field(historycolumn::meanRuns)),
                                      thresholdPercent, steadyPercent);
    return compared;
}

QString verdictText(Verdict verdict)
{
    // Without a default label, any value outside the enumerators also ends at the text below.
    switch (verdict) {
    case Verdict::Faster:
        return QStringLiteral("faster");
    case Verdict::Slower:
        return QStringLiteral("slower");
    case Verdict::SameWithinNoise:
        break;
    }
    return QStringLiteral("same within noise");
}

QString beforeText(const Comparison &comparison)
{
    return comparison.valid ? formatFps(comparison.beforeMean) : QString();
}

QString changeText(const Comparison &comparison)
{
    if (!comparison.valid)
        return QString();
    return (comparison.changePercent > 0 ? QStringLiteral("+") : QString()) +
           percentText(comparison.changePercent);
}

QString changesText(const QList<FactChange> &changes)
{
    if (changes.isEmpty())
        return QStringLiteral("nothing recorded changed");
    QStringList parts;
    for (const FactChange &change : changes)
        parts << QStringLiteral("%1 %2 -> %3").arg(change.label, change.before, change.after);
    return parts.join(QStringLiteral(", "));
}

QString comparisonTooltip(const JobComparison &compared)
{
    const Comparison &c = compared.comparison;
    if (!compared.baseline.found || !c.valid)
        return QString();
    // One arg() call fills all the places in a single pass, so a percent sign inside an inserted
    // text is not taken for a place marker.
    return QStringLiteral("Before: %1 fps over %2 on %3 (%4): %5, %6 (%7)")
        .arg(formatFps(c.beforeMean), meanRunsText(c.beforeRuns, false),
             compared.baseline.endedAt.left(10), changesText(compared.baseline.changes),
             changeText(c), verdictText(c.verdict), reasonText(c));
}

bool anySlowerThan(const QList<Comparison> &comparisons, double percent)
{
    for (const Comparison &c : comparisons) {
        // The change is negative for a slower job, hence the sign: -4.9 counts as 4.9 and passes a
        // limit of 3, but not one of 4.9.
        if (c.valid && c.verdict == Verdict::Slower && -c.changePercent > percent)
            return true;
    }
    return false;
}

const QStringList &comparisonColumnNames()
{
    static const QStringList names = {QStringLiteral("Before FPS"), QStringLiteral("Change"),
                                      QStringLiteral("Verdict")};
    return names;
}

QStringList comparisonColumnTexts(const Comparison &comparison)
{
    // Three empty texts rather than an empty list, so that the row still lines up with the three
    // column names.
    if (!comparison.valid)
        return {QString(), QString(), QString()};
    return {beforeText(comparison), changeText(comparison), verdictText(comparison.verdict)};
}
