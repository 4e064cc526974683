/*
 * Stores a comparison in the data roles of a table item and rebuilds a reduced one from them. The
 * verdict role doubles as the sign that a comparison is present: it is written last, and
 * rowComparison() looks at it first. The tooltip is stored as finished text, because run counts,
 * spreads and baseline facts are not kept.
 */
#include "results/comparisonrow.h"

#include <QStandardItem>

void setRowComparison(QStandardItem *fpsItem, const JobComparison &compared)
{
    if (!fpsItem)
        return;
    const Comparison &c = compared.comparison;
    if (!compared.baseline.found || !c.valid) {
        // Otherwise the roles of an earlier comparison would stay on the item.
        clearRowComparison(fpsItem);
        return;
    }
    fpsItem->setData(c.beforeMean, comparisonrole::BeforeMean);
    fpsItem->setData(c.changePercent, comparisonrole::ChangePercent);
    fpsItem->setData(comparisonTooltip(compared), comparisonrole::Tooltip);
    // The verdict last: whoever reacts to it finds the rest in place.
    fpsItem->setData(int(c.verdict), comparisonrole::Verdict);
}

void clearRowComparison(QStandardItem *fpsItem)
{
    if (!fpsItem)
        return;
    // The verdict has the first role number, so it goes first and readers find no comparison while
    // the rest is removed. Roles that hold nothing are passed over, which spares needless change
    // signals.
    for (int role = comparisonrole::First; role <= comparisonrole::Last; ++role) {
        if (fpsItem->data(role).isValid())
            fpsItem->setData(QVariant(), role);
    }
}

Comparison rowComparison(const QModelIndex &fpsIndex)
{
    Comparison c;
    const QVariant verdict = fpsIndex.data(comparisonrole::Verdict);
    if (!verdict.isValid())
        return c;
    c.valid = true;
    c.verdict = Verdict(verdict.toInt());
    c.beforeMean = fpsIndex.data(comparisonrole::BeforeMean).toDouble();
    c.changePercent = fpsIndex.data(comparisonrole::ChangePercent).toDouble();
    return c;
}

QString rowComparisonTooltip(const QModelIndex &fpsIndex)
{
    return fpsIndex.data(comparisonrole::Tooltip).toString();
}

const QStringList &comparisonColumnNames()
{
    static const QStringList names = {QStringLiteral("Before FPS"), QStringLiteral("Change"),
                                      QStringLiteral("Verdict")};
    return names;
}

QStringList comparisonColumnTexts(const QModelIndex &fpsIndex)
{
    const Comparison c = rowComparison(fpsIndex);
    if (!c.valid)
        return {QString(), QString(), QString()};
    return {beforeText(c), changeText(c), verdictText(c.verdict)};
}
