#pragma once

#include "run/runoptions.h"

#include <optional>

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QPoint;
class JobQueue;
class QSettings;
class QTableView;
class QWidget;
struct ReportSetup;

// What the queue table does with results beyond showing them: the table's context menu ("Copy",
// "Export results...", "Export frame times..." for a selected row with frame times, "Open
// frame-time log...", "Export report...", "Chart...", "Open results folder", "Save queue...", "Load queue...") and the message
// when the results history cannot be written.
struct QueueFile;

class QueueResults : public QObject
{
    Q_OBJECT
public:
    // view shows queue; window is the parent of every dialog and message; store is the
    // window's settings store, where the run options and the form's settings are.
    QueueResults(QWidget *window, QTableView *view, JobQueue &queue, const QString &historyPath,
                 QSettings &store);

    // Reports a results history that cannot be written: once per window, after the
    // current step of the run, which goes on.
    void historyUnwritable(const QString &error);

    // The run options a run began with: its report describes the launches as they were,
    // whatever the run options dialog says since.
    void runBegan(const RunOptions &options) { runOptions = options; }

    // An action of the table's menu (named objectName) after the others, for the window's own
    // commands.
    QAction *addMenuAction(const QString &text, const char *objectName);

private:
    void showMenu(const QPoint &position);
    void copySelectedRow();
    void saveFile(const QString &path, const QByteArray &bytes, const QString &what);
    void exportResults();
    // Of the selected row: Quillmark's own CSV, or as MangoHud, PresentMon or CapFrameX write
    // theirs.
    void exportFrameTimes();
    void openFrameTimeLog(); // a capture's figures and plot
    void exportReport();
    void exportLabReport();
    ReportSetup reportSetup() const;
    int selectedRow() const; // the first selected row, or -1
    void showChart();
    void openResultsFolder();
    void saveQueue();
    void loadQueue();
    // Looks up the ways of starting the file's variants name; a name not found is an error
    // of the file's.
    void lookUpVariants(QueueFile &read, const QString &fileName) const;
    void showVariants(); // the side-by-side comparison of the queue's launch variants

    QWidget *window;
    QTableView *view;
    JobQueue &queue;
    QString historyPath;
    QSettings &store;
    std::optional<RunOptions> runOptions; // of the last run begun
    bool unwritableReported = false;
    QMenu *menu;
    QAction *exportFrameTimesAction = nullptr;
};
