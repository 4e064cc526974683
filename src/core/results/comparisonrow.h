#pragma once

#include "results/comparison.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>

class QStandardItem;

// A finished job's comparison with its earlier run, kept in item data roles of the row's
// "Avg. FPS" item: the window draws its arrow and tooltip from them, copy and export and
// the runner's report their columns. A row without a comparison has none of the roles.
namespace comparisonrole {
constexpr int Verdict = Qt::UserRole + 16;       // int(::Verdict)
constexpr int BeforeMean = Qt::UserRole + 17;    // double: the earlier run's mean frame rate
constexpr int ChangePercent = Qt::UserRole + 18; // double: as shown, one decimal
constexpr int Tooltip = Qt::UserRole + 19;       // QString: comparisonTooltip()
// Qt::UserRole + 20 .. + 23 are kept for further comparison data.
constexpr int First = Qt::UserRole + 16;
constexpr int Last = Qt::UserRole + 23;
} // namespace comparisonrole

// Puts a comparison on the "Avg. FPS" item; one that is not valid (no baseline) clears it.
void setRowComparison(QStandardItem *fpsItem, const JobComparison &compared);

// Takes any comparison off the item: the job is queued or runs again.
void clearRowComparison(QStandardItem *fpsItem);

// The comparison the item at fpsIndex carries; valid is false when it carries none. Only
// the fields the roles keep are set (means, change, verdict).
Comparison rowComparison(const QModelIndex &fpsIndex);

// The tooltip line of the item's comparison; empty without one.
QString rowComparisonTooltip(const QModelIndex &fpsIndex);

// The names of the comparison's columns in copies, exports and the runner's report, and
// the row's texts for them: the earlier run's mean, the change and the verdict; empty
// texts for a row without a comparison.
const QStringList &comparisonColumnNames();
QStringList comparisonColumnTexts(const QModelIndex &fpsIndex);
