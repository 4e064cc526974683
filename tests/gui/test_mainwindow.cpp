// The window as it stands right after construction: form, fixed lists, wiring, timer.
#include "guitestmain.h"
#include "run/runcontroller.h"
#include "testenvironment.h"
#include "windowprobe.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

using namespace probe;

// Builds a new MainWindow in every test and compares what the constructor left behind with fixed
// expectations, finding the widgets by object name. Most tests only read: default values, list
// entries, geometry, label properties and the order of the slots. Two tests deal with the poll
// timer: one calls the run controller's tick() itself, the other waits for the real timer. Since
// other code and tests address widgets, list positions and slots by these names and numbers, a
// change to the form shows up here first.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Each window is built on empty settings, so the values seen are the program's defaults and
    // not something an earlier test stored.
    void init() { testenv::clearSettings(); }

    void opensWithDefaults()
    {
        MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillmark"));
        // Size, minimum and maximum are the same, which makes the window impossible to resize. The
        // fixed geometry tested further down relies on that.
        QCOMPARE(window.size(), QSize(814, 712));
        QCOMPARE(window.minimumSize(), QSize(814, 712));
        QCOMPARE(window.maximumSize(), QSize(814, 712));
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));

        QCOMPARE(combo(window, "sys_spec_global")->currentText(), QStringLiteral("High"));
        // Eleven single quality boxes, each at index 2, which is "High" in the list Low, Medium,
        // High, VeryHigh. This agrees with the overall box checked just above.
        QCOMPARE(singleLevels(window), QList<int>(11, 2));
        QCOMPARE(window.findChild<QLineEdit *>("r_width")->text(), QStringLiteral("1920"));
        QCOMPARE(window.findChild<QLineEdit *>("r_height")->text(), QStringLiteral("1200"));
        QCOMPARE(combo(window, "antialias")->currentText(), QStringLiteral("No AA"));
        QCOMPARE(window.findChild<QSpinBox *>("demoloops")->value(), 2);
        QCOMPARE(window.findChild<QSpinBox *>("timeofday")->value(), 9);
        QCOMPARE(combo(window, "dxlevel")->currentText(), QStringLiteral("DX 10"));
        QCOMPARE(combo(window, "game")->currentText(), QStringLiteral("Crysis"));
        // The timedemos of game 0, as the game box starts at "Crysis"; other games bring another
        // list.
        QCOMPARE(
            items(combo(window, "timedemo")),
            QStringList({"benchmark_gpu", "benchmark_cpu 1", "benchmark_cpu 2", "crysis_demo1"}));
        QCOMPARE(combo(window, "timedemo")->currentIndex(), 0);
        QVERIFY(!window.findChild<QCheckBox *>("vsync")->isChecked());
        QVERIFY(window.findChild<QTextEdit *>("customcvars")->toPlainText().isEmpty());
        // The three radio buttons are checked one by one, so that neither "no choice" nor a wrong
        // one passes.
        QVERIFY(window.findChild<QRadioButton *>("screenshotNo")->isChecked());
        QVERIFY(!window.findChild<QRadioButton *>("screenshotEveryX")->isChecked());
        QVERIFY(!window.findChild<QRadioButton *>("screenshotOnX")->isChecked());
        QCOMPARE(window.findChild<QSpinBox *>("screenshotFrameX")->value(), 100);

        const auto *view = window.findChild<QTableView *>("queueView");
        const QAbstractItemModel *model = view->model();
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->columnCount(), 4);
        QStringList headers;
        // Reads the titles from the model and not from the header widget; the four columns are the
        // ones the queue's copy and export start with.
        for (int column = 0; column < 4; ++column)
            headers << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"Settings", "Avg. FPS", "Runtime", "Status"}));
        QCOMPARE(view->columnWidth(0), 420);
        // Rows are changed through the buttons and the menu, never by typing into a cell, and a
        // click anywhere in a row selects the whole row.
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!view->showDropIndicator());

        // Before the first tick the run display is the form's own title.
        QCOMPARE(window.findChild<QGroupBox *>("benchmark")->title(), QStringLiteral("Benchmark"));
        // With no run going on there is nothing to abort, so only the start button can be pressed.
        QVERIFY(!window.findChild<QPushButton *>("cancelBenchmark")->isEnabled());
        QVERIFY(window.findChild<QPushButton *>("launchBenchmark")->isEnabled());
        // Only "Abort" starts disabled.
        const QList<QWidget *> widgets = window.findChildren<QWidget *>();
        // isEnabled() is also false when a parent is disabled, so a single disabled group box
        // would be caught through its children. findChildren() goes down through all levels; the
        // object name is printed to tell which widget failed.
        for (const QWidget *widget : widgets) {
            if (widget->objectName() != QLatin1String("cancelBenchmark"))
                QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
        }
    }

    void fixedListsOfTheOptionBoxes()
    {
        MainWindow window;
        const QStringList levels = {"Low", "Medium", "High", "VeryHigh"};
        // "Custom" exists only in the overall box, as index 4 after the four real levels. The
        // single boxes have no such entry.
        QCOMPARE(items(combo(window, "sys_spec_global")), levels + QStringList{"Custom"});
        for (const QString &name : singleQualityBoxes())
            QCOMPARE(items(window.findChild<QComboBox *>(name)), levels);
        // The position is what a job stores: index 4, for example, stands for "8xQ".
        QCOMPARE(items(combo(window, "antialias")),
                 QStringList({"No AA", "2x", "4x", "8x", "8xQ", "16x", "16xQ"}));
        QCOMPARE(items(combo(window, "dxlevel")), QStringList({"DX 9", "DX 10"}));
        // The order gives the game numbers: 0 is Crysis, 1 is Warhead 32-bit and 2 is Warhead
        // 64-bit. The directory check and the timedemo list depend on them.
        QCOMPARE(items(combo(window, "game")),
                 QStringList({"Crysis", "Crysis:Warhead 32bit", "Crysis:Warhead 64bit"}));
    }

    // A sample of widgets from every area of the form. Geometry is relative to the parent widget,
    // so rows from different group boxes cannot be compared with each other. An empty text marks a
    // widget that has none of its own.
    void formGeometryAndTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("groupBox") << "groupBox" << QRect(10, 10, 241, 391) << "Quality Settings";
        QTest::newRow("groupBox_2")
            << "groupBox_2" << QRect(260, 10, 281, 391) << "System Settings";
        // Reaches to x = 10 + 791 = 801 and y = 410 + 291 = 701, so it stays inside the fixed
        // window of 814 x 712.
        QTest::newRow("benchmark") << "benchmark" << QRect(10, 410, 791, 291) << "Benchmark";
        QTest::newRow("groupBox_3")
            << "groupBox_3" << QRect(550, 10, 251, 101) << "About - Version 1.0";
        QTest::newRow("groupBox_4")
            << "groupBox_4" << QRect(550, 260, 251, 141) << "Screenshot Settings";
        // The four buttons in this column are 23 high and start 30 apart, at y = 120, 150, 180 and
        // 210.
        QTest::newRow("selcrysisdir")
            << "selcrysisdir" << QRect(560, 120, 231, 23) << "Check Crysis directory";
        QTest::newRow("selcrysiswarhead")
            << "selcrysiswarhead" << QRect(560, 150, 231, 23) << "Check Crysis Warhead directory";
        QTest::newRow("runOptions") << "runOptions" << QRect(560, 180, 231, 23) << "Run options...";
        QTest::newRow("findGames") << "findGames" << QRect(560, 210, 231, 23) << "Find games...";
        QTest::newRow("label_2") << "label_2" << QRect(10, 30, 111, 16) << "Overall Quality";
        QTest::newRow("label_13") << "label_13" << QRect(10, 360, 111, 16) << "Sound Quality";
        QTest::newRow("sys_spec_Water") << "sys_spec_Water" << QRect(130, 330, 101, 22) << "";
        QTest::newRow("label_16") << "label_16" << QRect(10, 83, 111, 16) << "Demo Runs (1-99)";
        QTest::newRow("label_23") << "label_23" << QRect(180, 112, 71, 16) << "0 = default";
        QTest::newRow("vsync") << "vsync" << QRect(39, 230, 91, 20) << "Enable VSync";
        QTest::newRow("customcvars") << "customcvars" << QRect(10, 280, 261, 101) << "";
        QTest::newRow("label_20") << "label_20" << QRect(10, 260, 81, 16) << "Custom CVars:";
        QTest::newRow("launchBenchmark")
            << "launchBenchmark" << QRect(180, 250, 331, 31) << "Begin Benchmark";
        QTest::newRow("queueView") << "queueView" << QRect(10, 50, 771, 191) << "";
        QTest::newRow("cancelBenchmark") << "cancelBenchmark" << QRect(630, 250, 91, 31) << "Abort";
        QTest::newRow("toggleStatusAll")
            << "toggleStatusAll" << QRect(680, 20, 101, 23) << "Requeue all";
        QTest::newRow("screenshotOnX")
            << "screenshotOnX" << QRect(10, 60, 201, 17) << "Take Screenshot on frame X";
        QTest::newRow("screenshotFrameX") << "screenshotFrameX" << QRect(50, 84, 71, 22) << "";
        QTest::newRow("browseCrysisWarhead")
            << "browseCrysisWarhead" << QRect(120, 110, 121, 23) << "Screenshots Warhead";
    }

    // The position is compared for every row, the text only for group boxes, buttons and labels.
    // For anything else, such as "queueView", the text column is ignored.
    void formGeometryAndTexts()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        MainWindow window;
        const QWidget *widget = window.findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        if (const auto *box = qobject_cast<const QGroupBox *>(widget))
            QCOMPARE(box->title(), text);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            QCOMPARE(button->text(), text);
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            QCOMPARE(label->text(), text);
    }

    void labelsBesideTheirFieldsAreRightToLeft()
    {
        MainWindow window;
        QCOMPARE(window.findChild<QLabel *>("label_3")->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(window.findChild<QLabel *>("label_14")->layoutDirection(), Qt::RightToLeft);
        // Qt 6 aligns a label by its text's direction, so the right edge is asked for too.
        QVERIFY(window.findChild<QLabel *>("label_3")->alignment() & Qt::AlignRight);
        // This label stands above its field and not beside it: it ends at y = 276 and the text box
        // starts at 280. It therefore keeps the normal direction.
        QCOMPARE(window.findChild<QLabel *>("label_20")->layoutDirection(), Qt::LeftToRight);
        // Set explicitly, so Qt does not have to guess from the text whether it holds markup.
        QCOMPARE(window.findChild<QLabel *>("label_21")->textFormat(), Qt::RichText);
    }

    void spinBoxRanges()
    {
        MainWindow window;
        auto *runs = window.findChild<QSpinBox *>("demoloops");
        auto *time = window.findChild<QSpinBox *>("timeofday");
        auto *frame = window.findChild<QSpinBox *>("screenshotFrameX");
        QCOMPARE(QList<int>({runs->minimum(), runs->maximum()}), QList<int>({1, 99}));
        QCOMPARE(QList<int>({time->minimum(), time->maximum()}), QList<int>({0, 24}));
        QCOMPARE(QList<int>({frame->minimum(), frame->maximum()}), QList<int>({1, 1000000}));
        // A spin box pulls a value outside its range to the nearest limit: 0 becomes 1 run, and 30
        // becomes hour 24.
        runs->setValue(0);
        time->setValue(30);
        QCOMPARE(runs->value(), 1);
        QCOMPARE(time->value(), 24);
    }

    // Reads the slots from the meta-object, where moc lists them in the order of their
    // declaration. Renaming, adding or moving a slot makes the comparison fail.
    void slotsInDeclaredOrder()
    {
        MainWindow window;
        const QMetaObject *meta = window.metaObject();
        QStringList slotNames;
        // Starting at methodOffset() leaves out what the base classes declare; only the window's
        // own methods are listed.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // Signals are public, so this also fails as soon as the class gets a signal of its
            // own.
            QCOMPARE(method.access(), QMetaMethod::Private);
            // The signature holds parameter types without names, which is why the list below reads
            // "(int)".
            slotNames << QString::fromLatin1(method.methodSignature());
        }
        QCOMPARE(
            slotNames,
            QStringList({"startBenchmarkButtonClicked()", "addToQueueButtonClicked()",
                         "toggleStatusAllButtonClicked()", "clearSelectedButtonClicked()",
                         "clearAllButtonClicked()", "cancelButtonClicked()",
                         "toggleStatusButtonClicked()", "sysSpecGlobalCurrentIndexChanged(int)",
                         "sysSpecSubCurrentIndexChanged(int)", "gameCurrentIndexChanged(int)",
                         "crysisCheckTimerUpdate()", "selectCrysisDirButtonClicked()",
                         "selectCrysisWarheadDirButtonClicked()", "browseCrysisButtonClicked()",
                         "browseCrysisWarheadButtonClicked()"}));
    }

    void pollTimerRunsOnceASecond()
    {
        MainWindow window;
        // The empty name matches any timer. Only direct children are taken, because timers owned
        // by child objects would otherwise be counted too.
        const QList<QTimer *> timers =
            window.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(timers.size(), 1);
        QVERIFY(timers.first()->isActive());
        QCOMPARE(timers.first()->interval(), 1000);
        QVERIFY(!timers.first()->isSingleShot());

        // The first tick shows the idle run display.
        window.findChild<RunController *>()->tick();
        QCOMPARE(window.findChild<QGroupBox *>("benchmark")->title(),
                 QStringLiteral("Benchmark: Idle"));
        // A tick without a run must leave the buttons as they were after construction.
        QVERIFY(window.findChild<QPushButton *>("launchBenchmark")->isEnabled());
        QVERIFY(!window.findChild<QPushButton *>("cancelBenchmark")->isEnabled());
    }

    // The counterpart to the direct tick(): here the timer itself has to fire. The macro keeps
    // processing events while it waits, without which no timer would run. With an interval of 1000
    // ms, the limit of 3000 ms leaves room for a slow machine.
    void realTimerTicksWithinASecond()
    {
        MainWindow window;
        QTRY_COMPARE_WITH_TIMEOUT(window.findChild<QGroupBox *>("benchmark")->title(),
                                  QStringLiteral("Benchmark: Idle"), 3000);
    }
};

QUILLMARK_GUI_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
