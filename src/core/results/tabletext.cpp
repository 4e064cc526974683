#include "results/tabletext.h"

#include "queue/queuerows.h"
#include "results/comparisonrow.h"
#include "results/csvfields.h"
#include "results/framestatsrow.h"
#include "results/meanruns.h"
#include "results/runstats.h"

#include <QAbstractItemModel>
#include <QSet>
#include <QStandardItemModel>

namespace tabletext {

QStringList rowTexts(const QAbstractItemModel *model, int row)
{
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data(Qt::DisplayRole).toString();
    return texts + comparisonColumnTexts(model->index(row, FpsColumn));
}

QString rowAsTabText(const QAbstractItemModel *model, int row)
{
    QStringList texts = rowTexts(model, row);
    const RowFrameTimes frameTimes = rowFrameTimes(model, row);
    if (frameTimes.recorded())
        texts += frameStatsCells(frameTimes);
    return csv::tabRecord(texts);
}

QString tableAsCsv(const QAbstractItemModel *model)
{
    QStringList header;
    for (int column = 0; column < model->columnCount(); ++column)
        header << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    header << comparisonColumnNames();
    // The frame-time figures follow when any job recorded them.
    const bool frameColumns = anyRowFrameTimes(model);
    if (frameColumns)
        header += frameStatsColumns();
    QString text = csv::record(header);
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts = rowTexts(model, row);
        if (frameColumns)
            texts += frameStatsCells(rowFrameTimes(model, row));
        text += csv::record(texts);
    }
    return text;
}

} // namespace tabletext

QString uniqueJobLabel(const QStandardItemModel *model, int row, QSet<QString> &labels)
{
    const QString description = model->item(row, SettingsColumn)->text().trimmed();
    QString label = description;
    for (int n = 2; labels.contains(label); ++n)
        label = QStringLiteral("%1 (%2)").arg(description).arg(n);
    labels.insert(label);
    return label;
}

QList<ChartBar> finishedJobBars(const QStandardItemModel *model)
{
    QList<ChartBar> bars;
    QSet<QString> labels;
    for (int row = 0; row < model->rowCount(); ++row) {
        const BenchmarkJob *job = jobForRow(model, row);
        if (!job || job->status != StatusFinished)
            continue;
        const QStandardItem *fps = model->item(row, FpsColumn);
        const QList<double> rates = frameRatesOfCell(fps->text());
        const bool warmUpLeftOut = rowWarmUpLeftOut(fps) && rates.size() >= 2;
        const RunStats stats = runStats(countedRuns(rates, warmUpLeftOut));
        if (stats.count == 0)
            continue;
        ChartBar bar{uniqueJobLabel(model, row, labels),
                     stats.mean,
                     stats.minimum,
                     stats.maximum,
                     std::nullopt,
                     stats.count,
                     warmUpLeftOut};
        const Comparison compared = rowComparison(model->index(row, FpsColumn));
        if (compared.valid)
            bar.before = compared.beforeMean;
        bars.append(bar);
    }
    return bars;
}
