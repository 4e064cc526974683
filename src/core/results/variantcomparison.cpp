#include "results/variantcomparison.h"

#include "os/terminaltext.h"
#include "queue/jobdescription.h"
#include "results/comparison.h"
#include "results/meanruns.h"
#include "results/runstats.h"

namespace {

QList<double> countedFrameRates(const QueuedJob &job)
{
    if (job.job.status != StatusFinished || !job.results)
        return {};
    return countedRuns(job.results->frameRates(), job.warmUpLeftOut);
}

} // namespace

QList<VariantGroup> compareVariants(const QList<QueuedJob> &jobs, double thresholdPercent)
{
    QList<QString> keys;
    QList<VariantGroup> groups;
    for (const QueuedJob &job : jobs) {
        const QString key = job.job.settingsKey();
        qsizetype at = keys.indexOf(key);
        if (at < 0) {
            at = keys.size();
            keys << key;
            BenchmarkJob plain = job.job;
            plain.variant = LaunchVariant();
            groups << VariantGroup{describeJob(plain).trimmed(), {}};
        }
        QList<VariantResult> &variants = groups[at].variants;
        auto result = std::find_if(variants.begin(), variants.end(), [&](const VariantResult &r) {
            return r.variant.sameAs(job.job.variant);
        });
        if (result == variants.end()) {
            variants << VariantResult{job.job.variant, {}, {}, 0, 0, {}, false};
            result = variants.end() - 1;
        }
        result->jobIds << job.id;
        result->frameRates << countedFrameRates(job);
    }
    QList<VariantGroup> compared;
    for (VariantGroup &group : groups) {
        if (group.variants.size() < 2)
            continue;
        VariantResult *fastest = nullptr;
        for (VariantResult &result : group.variants) {
            const RunStats stats = runStats(result.frameRates);
            result.mean = stats.mean;
            result.spreadPercent = stats.variation;
            if (stats.count > 0 && (fastest == nullptr || result.mean > fastest->mean))
                fastest = &result;
        }
        const QList<double> &first = group.variants.first().frameRates;
        for (qsizetype v = 1; v < group.variants.size(); ++v) {
            VariantResult &result = group.variants[v];
            if (!first.isEmpty() && !result.frameRates.isEmpty())
                result.againstFirst = compareRuns(first, result.frameRates, thresholdPercent);
        }
        if (fastest != nullptr)
            fastest->fastest = true;
        compared << group;
    }
    return compared;
}

const VariantResult *variantOfJob(const QList<VariantGroup> &groups, quint64 jobId,
                                  const VariantGroup **group)
{
    for (const VariantGroup &candidate : groups) {
        for (const VariantResult &result : candidate.variants) {
            if (result.jobIds.contains(jobId)) {
                if (group)
                    *group = &candidate;
                return &result;
            }
        }
    }
    return nullptr;
}

QString variantLine(const VariantGroup &group, const VariantResult &result)
{
    QString line;
    if (&result == &group.variants.first())
        line = QStringLiteral("first variant");
    else if (!result.againstFirst.valid)
        line = QStringLiteral("not compared: a side has no frame rates");
    else if (result.againstFirst.verdict == Verdict::SameWithinNoise)
        line =
            QStringLiteral("%1, the same as %2 within noise")
                .arg(changeText(result.againstFirst), variantName(group.variants.first().variant));
    else
        line = QStringLiteral("%1, %2 than %3")
                   .arg(changeText(result.againstFirst), verdictText(result.againstFirst.verdict),
                        variantName(group.variants.first().variant));
    if (result.fastest)
        line += QStringLiteral(" (fastest)");
    return line;
}

QString variantsTableText(const QList<VariantGroup> &groups)
{
    QString text;
    for (const VariantGroup &group : groups) {
        QList<QStringList> rows{{QStringLiteral("Starts with"), QStringLiteral("Mean FPS"),
                                 QStringLiteral("Spread"), QStringLiteral("Runs"),
                                 QStringLiteral("Change"), QStringLiteral("Verdict")}};
        const VariantResult *fastest = nullptr;
        for (const VariantResult &result : group.variants) {
            const bool first = &result == &group.variants.first();
            const bool ran = !result.frameRates.isEmpty();
            rows << QStringList{
                oneLine(variantName(result.variant)),
                ran ? formatFps(result.mean) : QStringLiteral("-"),
                ran ? QString::number(result.spreadPercent, 'f', 1) + QStringLiteral(" %")
                    : QStringLiteral("-"),
                QString::number(result.frameRates.size()),
                first || !result.againstFirst.valid ? QStringLiteral("-")
                                                    : changeText(result.againstFirst),
                first ? QStringLiteral("first variant")
                      : (result.againstFirst.valid ? verdictText(result.againstFirst.verdict)
                                                   : QStringLiteral("not compared"))};
            if (result.fastest)
                fastest = &result;
        }
        QList<int> widths(rows.first().size(), 0);
        for (const QStringList &cells : std::as_const(rows)) {
            for (int column = 0; column < cells.size(); ++column)
                widths[column] = qMax(widths.at(column), int(cells.at(column).size()));
        }
        text += QStringLiteral("\nVariants of %1:\n").arg(oneLine(group.settings));
        for (const QStringList &cells : std::as_const(rows)) {
            QString line;
            for (int column = 0; column < cells.size(); ++column)
                line += cells.at(column).leftJustified(widths.at(column) + 2);
            text += QStringLiteral("  ") + line.trimmed() + QLatin1Char('\n');
        }
        if (fastest)
            text += QStringLiteral("  Fastest: %1\n").arg(oneLine(variantName(fastest->variant)));
    }
    return text;
}
