// The overall quality box, the single boxes and the game-dependent timedemo list.
#include "guitestmain.h"
#include "testenvironment.h"
#include "windowprobe.h"

using namespace probe;

// Changes the combo boxes as a user would and checks how they affect one another. The overall box
// pushes its level into the eleven single boxes, and a change to a single box pushes the overall
// box to "Custom". These two directions must not set each other off, so both ends are compared
// after a change. The game box, in turn, decides the contents of the timedemo list and nothing
// else that is checked here.
class TestPresets : public QObject
{
    Q_OBJECT

private slots:
    void init() { testenv::clearSettings(); }

    // Levels 0 to 3 only. Index 4, "Custom", stands for no level and has its own test.
    void overallLevelSetsEverySingleBox_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("Low") << 0;
        QTest::newRow("Medium") << 1;
        QTest::newRow("High") << 2;
        QTest::newRow("VeryHigh") << 3;
    }

    void overallLevelSetsEverySingleBox()
    {
        QFETCH(int, level);
        MainWindow window;
        // Also needed for "High": the window already starts there, and setting a combo box to its
        // current index emits no signal. After this line the overall box is at "Custom", so each
        // level is a real change.
        combo(window, "sys_spec_Water")->setCurrentIndex(0); // start from a custom mix
        combo(window, "sys_spec_global")->setCurrentIndex(level);
        QCOMPARE(singleLevels(window), QList<int>(11, level));
        // Filling the single boxes from the overall box must not count as a change by hand and
        // turn it to "Custom".
        QCOMPARE(combo(window, "sys_spec_global")->currentIndex(), level);
    }

    void handChangeTurnsOverallToCustom()
    {
        MainWindow window;
        combo(window, "sys_spec_global")->setCurrentIndex(2);
        combo(window, "sys_spec_Water")->setCurrentIndex(0);
        QCOMPARE(combo(window, "sys_spec_global")->currentText(), QStringLiteral("Custom"));
        QList<int> expected(11, 2);
        // The list starts as eleven times 2 and gets 0 only at the position of the Water box, so
        // the other ten must have stayed at "High".
        expected[singleQualityBoxes().indexOf(QStringLiteral("sys_spec_Water"))] = 0;
        QCOMPARE(singleLevels(window), expected);

        // Making all eleven equal again by hand still leaves "Custom".
        combo(window, "sys_spec_Water")->setCurrentIndex(2);
        QCOMPARE(combo(window, "sys_spec_global")->currentText(), QStringLiteral("Custom"));
    }

    void customByHandChangesNothing()
    {
        MainWindow window;
        combo(window, "sys_spec_global")->setCurrentIndex(1);
        // Index 4 is "Custom". The single boxes keep the "Medium" they got from the line before.
        combo(window, "sys_spec_global")->setCurrentIndex(4);
        QCOMPARE(singleLevels(window), QList<int>(11, 1));
    }

    void gameSwitchRefillsTimedemos()
    {
        MainWindow window;
        QComboBox *game = combo(window, "game");
        QComboBox *timedemo = combo(window, "timedemo");
        const QStringList warhead = {"airfield", "ambush",        "avalanche",    "cargo",
                                     "frost",    "warhead_demo1", "warhead_demo2"};
        // Moves away from the first entry, so that the return to "airfield" shows a reset and not
        // just an untouched index.
        timedemo->setCurrentIndex(2);
        game->setCurrentIndex(2);
        QCOMPARE(items(timedemo), warhead);
        QCOMPARE(timedemo->currentText(), QStringLiteral("airfield"));

        // Between the two Warhead editions the list is refilled and reset too.
        timedemo->setCurrentIndex(3);
        // Both editions have the same seven timedemos, so only the index, 3 before and 0 after,
        // reveals that the list was refilled.
        game->setCurrentIndex(1);
        QCOMPARE(items(timedemo), warhead);
        QCOMPARE(timedemo->currentIndex(), 0);

        game->setCurrentIndex(0);
        QCOMPARE(items(timedemo), QStringList({"benchmark_gpu", "benchmark_cpu 1",
                                               "benchmark_cpu 2", "crysis_demo1"}));
        QCOMPARE(timedemo->currentText(), QStringLiteral("benchmark_gpu"));

        // A game box without a current item leaves the timedemo list empty.
        game->setCurrentIndex(-1);
        QCOMPARE(timedemo->count(), 0);
    }

    void otherBoxesUntouchedByGameSwitch()
    {
        MainWindow window;
        // Gives both boxes values other than their defaults; a reset to the defaults would
        // otherwise go unnoticed.
        combo(window, "antialias")->setCurrentIndex(3);
        combo(window, "sys_spec_global")->setCurrentIndex(0);
        combo(window, "game")->setCurrentIndex(1);
        QCOMPARE(combo(window, "antialias")->currentIndex(), 3);
        QCOMPARE(combo(window, "sys_spec_global")->currentIndex(), 0);
        QCOMPARE(singleLevels(window), QList<int>(11, 0));
    }
};

QUILLMARK_GUI_TEST_MAIN(TestPresets)
#include "test_presets.moc"
