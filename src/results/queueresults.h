#pragma once

#include "results/historyfile.h"

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QModelIndex;
class QPoint;
class QStandardItemModel;
class QTableView;
class QWidget;

// What the queue table does with results beyond showing them: the history file appended
// at the end of every job, the statistics tooltip of each "Avg. FPS" cell, and the table's
// context menu ("Copy", "Export results...", "Chart...", "Open results folder").
class QueueResults : public QObject
{
    Q_OBJECT
public:
    // view shows model; window is the parent of every dialog and message.
    QueueResults(QWidget *window, QTableView *view, QStandardItemModel *model,
                 const QString &historyPath);

    // Appends the history record of a row whose job has just ended ("Finished" with its
    // results read, or "Failed" with its reason). A file that cannot be written is reported
    // once per window, after the current step of the run, which goes on.
    void jobEnded(int row);

private:
    void showMenu(const QPoint &position);
    void copySelectedRow();
    void exportResults();
    void showChart();
    void openResultsFolder();
    void updateFpsTooltips(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QList<int> &roles);
    void reportUnwritableHistory(const QString &error);

    QWidget *window;
    QTableView *view;
    QStandardItemModel *model;
    HistoryFile history;
    bool unwritableReported = false;
    QMenu *menu;
};
