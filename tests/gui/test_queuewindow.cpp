// The queue as the user drives it: the window's buttons, its table and the jobs behind
// the rows.
#include "fakedialogs.h"
#include "fakehost.h"
#include "guitestmain.h"
#include "jobfields.h"
#include "mainwindow.h"
#include "queue/jobqueue.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>

namespace {

// The eleven single quality boxes with their job fields, in the order of the description.
struct QualityBox
{
    const char *name;
    int BenchmarkJob::*field;
};
const QualityBox qualityBoxes[] = {
    {"sys_spec_Texture", &BenchmarkJob::sysSpecTexture},
    {"sys_spec_ObjectDetail", &BenchmarkJob::sysSpecObjectDetail},
    {"sys_spec_Shadows", &BenchmarkJob::sysSpecShadows},
    {"sys_spec_Physics", &BenchmarkJob::sysSpecPhysics},
    {"sys_spec_Shading", &BenchmarkJob::sysSpecShading},
    {"sys_spec_VolumetricEffects", &BenchmarkJob::sysSpecVolumetricEffects},
    {"sys_spec_GameEffects", &BenchmarkJob::sysSpecGameEffects},
    {"sys_spec_PostProcessing", &BenchmarkJob::sysSpecPostProcessing},
    {"sys_spec_Particles", &BenchmarkJob::sysSpecParticles},
    {"sys_spec_Water", &BenchmarkJob::sysSpecWater},
    {"sys_spec_Sound", &BenchmarkJob::sysSpecSound},
};

} // namespace

// Fails the running test when a row's Status text does not match its job's status code.
#define VERIFY_STATUSES()                                                                          \
    do {                                                                                           \
        const QString mismatch = statusMismatch();                                                 \
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));                                        \
    } while (false)

class QueueWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addAppendsLastRow();
    void captureReadsTheForm_data();
    void captureReadsTheForm();
    void queuedJobIgnoresLaterChanges();
    void toggleStatus_data();
    void toggleStatus();
    void requeueAll();
    void clearSelectedRemovesCurrentRow();
    void commandsWithoutCurrentRowChangeNothing();
    void commandsOnEmptyQueueChangeNothing();
    void clearAllRemovesEveryRow();
    void jobsReleasedWithRows_data();
    void jobsReleasedWithRows();

private:
    template <typename T> T *widget(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QAbstractItemModel *model() const { return widget<QTableView>("queueView")->model(); }
    JobQueue &queue() const { return *window->findChild<JobQueue *>(); }
    // The row shows these results, as a run would have left them.
    void setResults(int row, const QString &fps, const QString &playTime)
    {
        queue().change(row, [&](QueuedJob &job) { job.results = runResultsOf({fps}, {playTime}); });
    }
    void click(const char *button) { widget<QPushButton>(button)->click(); }
    void selectRow(int row)
    {
        widget<QTableView>("queueView")->setCurrentIndex(model()->index(row, 0));
    }
    int currentRow() const { return widget<QTableView>("queueView")->currentIndex().row(); }
    QString cell(int row, int column) const
    {
        return model()->index(row, column).data().toString();
    }
    QStringList statusTexts() const;
    QStringList snapshot() const;
    QString statusMismatch() const;
    // Appends one row per width; the widths tell the rows apart.
    void addRows(const QStringList &widths);
    void setAllHighCrysis();

    FakeHost host;
    FakeDialogs dialogs;
    MainWindow *window = nullptr;
};

void QueueWindowTest::init()
{
    testenv::clearSettings();
    window = new MainWindow;
}

void QueueWindowTest::cleanup()
{
    delete window;
    window = nullptr;
}

QStringList QueueWindowTest::statusTexts() const
{
    QStringList texts;
    for (int row = 0; row < model()->rowCount(); ++row)
        texts << cell(row, StatusColumn);
    return texts;
}

QStringList QueueWindowTest::snapshot() const
{
    QStringList rows;
    for (int row = 0; row < model()->rowCount(); ++row) {
        const BenchmarkJob *job = (&queue().at(row).job);
        rows << QStringList{cell(row, 0),
                            cell(row, 1),
                            cell(row, 2),
                            cell(row, 3),
                            QString::number(queue().at(row).id),
                            QString::number(job->status)}
                    .join(QLatin1Char('|'));
    }
    return rows;
}

QString QueueWindowTest::statusMismatch() const
{
    for (int row = 0; row < model()->rowCount(); ++row) {
        const BenchmarkJob *job = (&queue().at(row).job);
        if (!job)
            return QStringLiteral("row %1 has no job").arg(row);
        if (cell(row, StatusColumn) != statusText(job->status)) {
            return QStringLiteral("row %1 shows \"%2\" but its job has status %3")
                .arg(row)
                .arg(cell(row, StatusColumn))
                .arg(job->status);
        }
    }
    return {};
}

void QueueWindowTest::addRows(const QStringList &widths)
{
    for (const QString &width : widths) {
        widget<QLineEdit>("r_width")->setText(width);
        click("addToQueue");
    }
}

void QueueWindowTest::setAllHighCrysis()
{
    widget<QComboBox>("sys_spec_global")->setCurrentIndex(2);
    widget<QLineEdit>("r_width")->setText(QStringLiteral("1920"));
    widget<QLineEdit>("r_height")->setText(QStringLiteral("1200"));
    widget<QComboBox>("antialias")->setCurrentIndex(0);
    widget<QComboBox>("dxlevel")->setCurrentIndex(1);
    widget<QCheckBox>("vsync")->setChecked(false);
    widget<QComboBox>("game")->setCurrentIndex(0);
    widget<QComboBox>("timedemo")->setCurrentIndex(0);
    widget<QSpinBox>("demoloops")->setValue(3);
}

void QueueWindowTest::addAppendsLastRow()
{
    setAllHighCrysis();
    click("addToQueue");
    widget<QComboBox>("game")->setCurrentIndex(2);
    widget<QComboBox>("timedemo")->setCurrentIndex(4);
    widget<QCheckBox>("vsync")->setChecked(true);
    widget<QSpinBox>("demoloops")->setValue(1);
    click("addToQueue");

    const QStringList descriptions = {
        QStringLiteral("Crysis - H:H:H:H:H:H:H:H:H:H:H 1920x1200 No AA DX 10 "
                       "(island/benchmark_gpu) 3runs "),
        QStringLiteral("Warhead 64bit - H:H:H:H:H:H:H:H:H:H:H 1920x1200 No AA DX 10 Vsync "
                       "(frost/flythrough)"),
    };
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(model()->columnCount(), 4);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(cell(row, 0), descriptions.at(row));
        QCOMPARE(cell(row, 1), QStringLiteral("-"));
        QCOMPARE(cell(row, 2), QStringLiteral("-"));
        QCOMPARE(cell(row, 3), QStringLiteral("Queued"));

        QCOMPARE(queue().at(row).job.status, int(StatusQueued));
    }
    QVERIFY(queue().at(0).id != queue().at(1).id);
    VERIFY_STATUSES();
}

void QueueWindowTest::captureReadsTheForm_data()
{
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QString>("screenshotOption");
    QTest::addColumn<bool>("takeScreenshot");
    QTest::addColumn<int>("screenshotFrame");

    // Across the three patterns every pair of quality boxes differs at least once, so a
    // box read into the wrong field shows.
    QTest::newRow("every X") << QList<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2} << "screenshotEveryX"
                             << true << -50;
    QTest::newRow("on frame X") << QList<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2} << "screenshotOnX"
                                << true << 50;
    QTest::newRow("no screenshots")
        << QList<int>{3, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1} << "screenshotNo" << false << 0;
}

void QueueWindowTest::captureReadsTheForm()
{
    QFETCH(QList<int>, levels);
    QFETCH(QString, screenshotOption);

    for (int i = 0; i < 11; ++i)
        widget<QComboBox>(qualityBoxes[i].name)->setCurrentIndex(levels.at(i));
    widget<QComboBox>("antialias")->setCurrentIndex(4);
    widget<QLineEdit>("r_width")->setText(QStringLiteral("1280"));
    widget<QLineEdit>("r_height")->setText(QStringLiteral("abc"));
    widget<QCheckBox>("vsync")->setChecked(true);
    widget<QSpinBox>("demoloops")->setValue(7);
    widget<QSpinBox>("timeofday")->setValue(13);
    widget<QTextEdit>("customcvars")->setPlainText(QStringLiteral("r_motionblur 0\ncl_fov 70"));
    widget<QComboBox>("dxlevel")->setCurrentIndex(0);
    widget<QComboBox>("game")->setCurrentIndex(1);
    widget<QComboBox>("timedemo")->setCurrentIndex(6);
    widget<QSpinBox>("screenshotFrameX")->setValue(50);
    widget<QRadioButton>(qPrintable(screenshotOption))->setChecked(true);
    click("addToQueue");

    QCOMPARE(model()->rowCount(), 1);
    const BenchmarkJob *job = (&queue().at(0).job);
    QVERIFY(job);
    QString letters;
    for (int i = 0; i < 11; ++i) {
        QVERIFY2(job->*qualityBoxes[i].field == levels.at(i), qualityBoxes[i].name);
        letters += QLatin1Char("LMHV"[levels.at(i)]);
        if (i < 10)
            letters += QLatin1Char(':');
    }
    QCOMPARE(job->status, int(StatusQueued));
    QCOMPARE(job->antialias, 4);
    QCOMPARE(job->width, QStringLiteral("1280"));
    QCOMPARE(job->height, QStringLiteral("abc"));
    QCOMPARE(job->vsync, 1);
    QCOMPARE(job->demoLoops, 7);
    QCOMPARE(job->timeOfDay, 13);
    QCOMPARE(job->customCvars, QStringLiteral("r_motionblur 0\ncl_fov 70"));
    QCOMPARE(job->dxLevel, DirectXLevel::DX9);
    QCOMPARE(job->game, Game::Warhead32);
    QCOMPARE(job->level, QStringLiteral("ambush"));
    QCOMPARE(job->demoName, QStringLiteral("warhead_demo2"));
    QCOMPARE(job->demoInAppDir, true);
    QTEST(job->takeScreenshot, "takeScreenshot");
    QTEST(job->screenshotFrame, "screenshotFrame");
    QVERIFY(job->gameDir.isEmpty());
    QVERIFY(job->binDir.isEmpty());
    QVERIFY(job->executable.isEmpty());
    QCOMPARE(cell(0, 0),
             QStringLiteral("Warhead 32bit - ") + letters +
                 QStringLiteral(" 1280xabc 8xQ DX 9 Vsync (ambush/warhead_demo2) 7runs "));
}

void QueueWindowTest::queuedJobIgnoresLaterChanges()
{
    setAllHighCrysis();
    widget<QTextEdit>("customcvars")->setPlainText(QStringLiteral("r_motionblur 0"));
    click("addToQueue");
    const BenchmarkJob *job = (&queue().at(0).job);
    const QStringList fields = jobFields(*job);
    const QString description = cell(0, 0);

    widget<QComboBox>("sys_spec_global")->setCurrentIndex(0);
    widget<QComboBox>("sys_spec_Water")->setCurrentIndex(3);
    widget<QComboBox>("antialias")->setCurrentIndex(6);
    widget<QLineEdit>("r_width")->setText(QStringLiteral("800"));
    widget<QLineEdit>("r_height")->setText(QStringLiteral("600"));
    widget<QCheckBox>("vsync")->setChecked(true);
    widget<QSpinBox>("demoloops")->setValue(1);
    widget<QSpinBox>("timeofday")->setValue(0);
    widget<QTextEdit>("customcvars")->setPlainText(QStringLiteral("changed"));
    widget<QComboBox>("dxlevel")->setCurrentIndex(0);
    widget<QComboBox>("game")->setCurrentIndex(1);
    widget<QComboBox>("timedemo")->setCurrentIndex(5);
    widget<QSpinBox>("screenshotFrameX")->setValue(7);
    widget<QRadioButton>("screenshotOnX")->setChecked(true);

    QCOMPARE((&queue().at(0).job), job);
    QCOMPARE(jobFields(*job), fields);
    QCOMPARE(cell(0, 0), description);

    // The changes do reach the next job.
    click("addToQueue");
    QCOMPARE(cell(1, 0), QStringLiteral("Warhead 32bit - L:L:L:L:L:L:L:L:L:V:L 800x600 16xQ "
                                        "DX 9 Vsync (airfield/warhead_demo1)"));
    QCOMPARE((&queue().at(1).job)->screenshotFrame, 7);
}

void QueueWindowTest::toggleStatus_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("afterOnePress");
    QTest::addColumn<QString>("afterTwoPresses");

    QTest::newRow("queued") << int(StatusQueued) << "Skip"
                            << "Queued";
    QTest::newRow("skip") << int(StatusSkip) << "Queued"
                          << "Skip";
    QTest::newRow("finished") << int(StatusFinished) << "Queued"
                              << "Skip";
    QTest::newRow("failed") << int(StatusFailed) << "Queued"
                            << "Skip";
    QTest::newRow("running") << int(StatusRunning) << "Running"
                             << "Running";
}

void QueueWindowTest::toggleStatus()
{
    QFETCH(int, from);
    QFETCH(QString, afterOnePress);
    QFETCH(QString, afterTwoPresses);
    addRows({QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")});
    queue().setStatus(1, JobStatus(from));
    setResults(1, QStringLiteral("61.20"), QStringLiteral("42.5"));
    const QString description = cell(1, 0);

    selectRow(1);
    click("toggleStatus");
    QCOMPARE(cell(1, StatusColumn), afterOnePress);
    VERIFY_STATUSES();
    click("toggleStatus");
    QCOMPARE(cell(1, StatusColumn), afterTwoPresses);
    VERIFY_STATUSES();

    // Only the current row's status changes; its description and results stay.
    QCOMPARE(cell(0, StatusColumn), QStringLiteral("Queued"));
    QCOMPARE(cell(2, StatusColumn), QStringLiteral("Queued"));
    QCOMPARE(cell(1, 0), description);
    QCOMPARE(cell(1, FpsColumn), QStringLiteral("61.20"));
    QCOMPARE(cell(1, RuntimeColumn), QStringLiteral("42.5"));
}

void QueueWindowTest::requeueAll()
{
    addRows({QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"),
             QStringLiteral("1004"), QStringLiteral("1005")});
    queue().setStatus(1, StatusRunning);
    queue().setStatus(2, StatusSkip);
    queue().setStatus(3, StatusFinished);
    queue().setStatus(4, StatusFailed);
    for (int row = 1; row < 5; ++row) {
        setResults(row, QStringLiteral("fps %1").arg(row), QStringLiteral("time %1").arg(row));
    }
    selectRow(0);

    click("toggleStatusAll");
    QCOMPARE(statusTexts(), (QStringList{QStringLiteral("Queued"), QStringLiteral("Running"),
                                         QStringLiteral("Queued"), QStringLiteral("Queued"),
                                         QStringLiteral("Queued")}));
    VERIFY_STATUSES();
    QCOMPARE(cell(0, FpsColumn), QStringLiteral("-"));
    QCOMPARE(cell(0, RuntimeColumn), QStringLiteral("-"));
    for (int row = 1; row < 5; ++row) {
        QCOMPARE(cell(row, FpsColumn), QStringLiteral("fps %1").arg(row));
        QCOMPARE(cell(row, RuntimeColumn), QStringLiteral("time %1").arg(row));
    }

    // Pressed again, nothing is left to requeue.
    const QStringList before = snapshot();
    click("toggleStatusAll");
    QCOMPARE(snapshot(), before);
}

void QueueWindowTest::clearSelectedRemovesCurrentRow()
{
    addRows({QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"),
             QStringLiteral("1004")});
    queue().setStatus(2, StatusRunning);
    QStringList rows = snapshot();

    selectRow(1);
    click("clearSelected");
    rows.removeAt(1);
    QCOMPARE(snapshot(), rows);
    VERIFY_STATUSES();

    // The last row, then the Running row: each time exactly the current one goes.
    selectRow(2);
    click("clearSelected");
    rows.removeAt(2);
    QCOMPARE(snapshot(), rows);

    selectRow(1);
    QVERIFY(cell(1, 0).contains(QLatin1String(" 1003x")));
    click("clearSelected");
    rows.removeAt(1);
    QCOMPARE(snapshot(), rows);
    QCOMPARE(model()->rowCount(), 1);
    QVERIFY(cell(0, 0).contains(QLatin1String(" 1001x")));
    VERIFY_STATUSES();
}

void QueueWindowTest::commandsWithoutCurrentRowChangeNothing()
{
    addRows({QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")});
    queue().setStatus(0, StatusSkip);
    queue().setStatus(2, StatusFinished);
    widget<QTableView>("queueView")->selectionModel()->clear();
    QCOMPARE(currentRow(), -1);
    const QStringList before = snapshot();

    click("clearSelected");
    QCOMPARE(snapshot(), before);
    click("toggleStatus");
    QCOMPARE(snapshot(), before);
    VERIFY_STATUSES();
}

void QueueWindowTest::commandsOnEmptyQueueChangeNothing()
{
    for (const char *button : {"clearSelected", "toggleStatus", "toggleStatusAll", "clearQueue"}) {
        click(button);
        QCOMPARE(model()->rowCount(), 0);
    }

    // Emptied by hand, the queue behaves the same.
    addRows({QStringLiteral("1001")});
    selectRow(0);
    click("clearSelected");
    QCOMPARE(model()->rowCount(), 0);
    for (const char *button : {"clearSelected", "toggleStatus", "toggleStatusAll", "clearQueue"}) {
        click(button);
        QCOMPARE(model()->rowCount(), 0);
    }
    addRows({QStringLiteral("1002")});
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(cell(0, StatusColumn), QStringLiteral("Queued"));
}

void QueueWindowTest::clearAllRemovesEveryRow()
{
    addRows({QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"),
             QStringLiteral("1004")});
    queue().setStatus(0, StatusFinished);
    queue().setStatus(1, StatusRunning);
    queue().setStatus(3, StatusSkip);
    selectRow(2);

    click("clearQueue");
    QCOMPARE(model()->rowCount(), 0);
    QCOMPARE(model()->columnCount(), 4);
    QCOMPARE(model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Status"));

    addRows({QStringLiteral("1005")});
    QCOMPARE(model()->rowCount(), 1);
    QVERIFY(cell(0, 0).contains(QLatin1String(" 1005x")));
    VERIFY_STATUSES();
}

void QueueWindowTest::jobsReleasedWithRows_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("firstReleased");
    QTest::addColumn<bool>("secondReleased");

    QTest::newRow("clear selected") << "clearSelected" << true << false;
    QTest::newRow("clear all") << "clearQueue" << true << true;
    QTest::newRow("close window") << "" << true << true;
}

void QueueWindowTest::jobsReleasedWithRows()
{
    QFETCH(QString, operation);

    // Each job's custom text is shared with a copy kept here; once the job is destroyed
    // the copy is the text's only user again.
    QString held[2];
    for (int i = 0; i < 2; ++i) {
        widget<QTextEdit>("customcvars")->setPlainText(QStringLiteral("job %1").arg(i));
        click("addToQueue");
        held[i] = (&queue().at(i).job)->customCvars;
        QCOMPARE(held[i], QStringLiteral("job %1").arg(i));
        QVERIFY(!held[i].isDetached());
    }

    if (operation.isEmpty()) {
        window->close();
        delete window;
        window = nullptr;
    } else {
        selectRow(0);
        click(qPrintable(operation));
    }
    QTEST(held[0].isDetached(), "firstReleased");
    QTEST(held[1].isDetached(), "secondReleased");
}

QUILLMARK_GUI_TEST_MAIN(QueueWindowTest)
#include "test_queuewindow.moc"
