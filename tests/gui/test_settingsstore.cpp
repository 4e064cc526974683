// The 28 stored keys: restored at construction, written back at destruction.
#include "guitestmain.h"
#include "testenvironment.h"
#include "windowprobe.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTextEdit>

using namespace probe;

namespace {

const QStringList AllKeys = {"crysisPath",
                             "crysisWarheadPath",
                             "sys_spec_global",
                             "sys_spec_GameEffects",
                             "sys_spec_ObjectDetail",
                             "sys_spec_Particles",
                             "sys_spec_Physics",
                             "sys_spec_PostProcessing",
                             "sys_spec_Shading",
                             "sys_spec_Shadows",
                             "sys_spec_Sound",
                             "sys_spec_Texture",
                             "sys_spec_VolumetricEffects",
                             "sys_spec_Water",
                             "r_width",
                             "r_height",
                             "antialias",
                             "demoloops",
                             "timeofday",
                             "dxlevel",
                             "game",
                             "timedemo",
                             "vsync",
                             "customcvars",
                             "screenshotEveryX",
                             "screenshotOnX",
                             "screenshotNo",
                             "screenshotFrameX"};

void store(const QVariantMap &values)
{
    QSettings settings(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    settings.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
}

QVariant stored(const QString &key)
{
    return QSettings(QStringLiteral("varnok"), QStringLiteral("quillmark")).value(key);
}

const QRadioButton *checkedScreenshotButton(const MainWindow &window)
{
    for (const char *name : {"screenshotNo", "screenshotEveryX", "screenshotOnX"}) {
        const auto *button = window.findChild<QRadioButton *>(QLatin1String(name));
        if (button->isChecked())
            return button;
    }
    return nullptr;
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { testenv::clearSettings(); }

    void emptyStoreGivesDefaultsAndIsFilledAtExit()
    {
        {
            MainWindow window;
        }
        QSettings settings(QStringLiteral("varnok"), QStringLiteral("quillmark"));
        QStringList keys = settings.allKeys();
        keys.sort();
        QStringList expected = AllKeys;
        expected.sort();
        QCOMPARE(keys, expected);
        QCOMPARE(settings.value("sys_spec_global").toInt(), 2);
        QCOMPARE(settings.value("dxlevel").toInt(), 1);
        QCOMPARE(settings.value("screenshotNo").toBool(), true);
        QCOMPARE(settings.value("screenshotFrameX").toInt(), 100);
        QCOMPARE(settings.value("r_width").toString(), QStringLiteral("1920"));
        QCOMPARE(settings.value("crysisPath").toString(), QString());
#ifdef Q_OS_WIN
        // The current user's registry, the organisation's key under Software and the
        // application's below it.
        QCOMPARE(testenv::settingsFile(),
                 QStringLiteral("\\HKEY_CURRENT_USER\\Software\\varnok\\quillmark"));
#else
        // Written to disk, not only cached.
        QVERIFY(QFile::exists(testenv::settingsFile()));
#endif
    }

    void roundTrip()
    {
        {
            MainWindow window;
            combo(window, "sys_spec_global")->setCurrentIndex(3);
            combo(window, "sys_spec_Sound")->setCurrentIndex(0);
            window.findChild<QLineEdit *>("r_width")->setText("2560");
            window.findChild<QLineEdit *>("r_height")->setText("1440");
            combo(window, "antialias")->setCurrentIndex(4);
            window.findChild<QSpinBox *>("demoloops")->setValue(5);
            window.findChild<QSpinBox *>("timeofday")->setValue(0);
            combo(window, "dxlevel")->setCurrentIndex(0);
            combo(window, "game")->setCurrentIndex(2);
            combo(window, "timedemo")->setCurrentIndex(6);
            window.findChild<QCheckBox *>("vsync")->setChecked(true);
            window.findChild<QTextEdit *>("customcvars")->setPlainText("r_a=1\nr_b=<2>");
            window.findChild<QRadioButton *>("screenshotEveryX")->setChecked(true);
            window.findChild<QSpinBox *>("screenshotFrameX")->setValue(500);
        }
        MainWindow window;
        QCOMPARE(combo(window, "sys_spec_global")->currentText(), QStringLiteral("Custom"));
        QList<int> levels(11, 3);
        levels[singleQualityBoxes().indexOf(QStringLiteral("sys_spec_Sound"))] = 0;
        QCOMPARE(singleLevels(window), levels);
        QCOMPARE(window.findChild<QLineEdit *>("r_width")->text(), QStringLiteral("2560"));
        QCOMPARE(window.findChild<QLineEdit *>("r_height")->text(), QStringLiteral("1440"));
        QCOMPARE(combo(window, "antialias")->currentText(), QStringLiteral("8xQ"));
        QCOMPARE(window.findChild<QSpinBox *>("demoloops")->value(), 5);
        QCOMPARE(window.findChild<QSpinBox *>("timeofday")->value(), 0);
        QCOMPARE(combo(window, "dxlevel")->currentText(), QStringLiteral("DX 9"));
        QCOMPARE(combo(window, "game")->currentIndex(), 2);
        QCOMPARE(combo(window, "timedemo")->currentText(), QStringLiteral("warhead_demo2"));
        QVERIFY(window.findChild<QCheckBox *>("vsync")->isChecked());
        QCOMPARE(window.findChild<QTextEdit *>("customcvars")->toPlainText(),
                 QStringLiteral("r_a=1\nr_b=<2>"));
        QCOMPARE(checkedScreenshotButton(window)->objectName(), QStringLiteral("screenshotEveryX"));
        QCOMPARE(window.findChild<QSpinBox *>("screenshotFrameX")->value(), 500);
    }

    void storedCustomMixSurvives()
    {
        store({{"sys_spec_global", 4},
               {"sys_spec_Texture", 0},
               {"sys_spec_Water", 3},
               {"sys_spec_Sound", 1}});
        MainWindow window;
        QCOMPARE(combo(window, "sys_spec_global")->currentIndex(), 4);
        QCOMPARE(combo(window, "sys_spec_Texture")->currentIndex(), 0);
        QCOMPARE(combo(window, "sys_spec_Water")->currentIndex(), 3);
        QCOMPARE(combo(window, "sys_spec_Sound")->currentIndex(), 1);
        QCOMPARE(combo(window, "sys_spec_Shadows")->currentIndex(), 2);
    }

    void storedLevelWithDifferingSingleBoxesKeepsBoth()
    {
        store({{"sys_spec_global", 2}, {"sys_spec_Shading", 0}, {"sys_spec_Physics", 3}});
        MainWindow window;
        QCOMPARE(combo(window, "sys_spec_global")->currentText(), QStringLiteral("High"));
        QCOMPARE(combo(window, "sys_spec_Shading")->currentIndex(), 0);
        QCOMPARE(combo(window, "sys_spec_Physics")->currentIndex(), 3);
    }

    void storedGameBeforeItsTimedemo()
    {
        store({{"game", 1}, {"timedemo", 3}});
        MainWindow window;
        QCOMPARE(combo(window, "game")->currentText(), QStringLiteral("Crysis:Warhead 32bit"));
        QCOMPARE(combo(window, "timedemo")->count(), 7);
        QCOMPARE(combo(window, "timedemo")->currentText(), QStringLiteral("cargo"));
    }

    void screenshotButtonPrecedence_data()
    {
        QTest::addColumn<bool>("everyX");
        QTest::addColumn<bool>("onX");
        QTest::addColumn<bool>("none");
        QTest::addColumn<QString>("checked");
        QTest::newRow("every and on") << true << true << false << "screenshotOnX";
        QTest::newRow("all three") << true << true << true << "screenshotNo";
        QTest::newRow("only every") << true << false << false << "screenshotEveryX";
        QTest::newRow("none true") << false << false << false << "screenshotNo";
    }

    void screenshotButtonPrecedence()
    {
        QFETCH(bool, everyX);
        QFETCH(bool, onX);
        QFETCH(bool, none);
        QFETCH(QString, checked);
        store({{"screenshotEveryX", everyX}, {"screenshotOnX", onX}, {"screenshotNo", none}});
        MainWindow window;
        QCOMPARE(checkedScreenshotButton(window)->objectName(), checked);
    }

    void badStoredValues_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<int>("demoloops");
        QTest::addColumn<int>("timeofday");
        QTest::addColumn<int>("antialias");
        QTest::addColumn<int>("frame");
        QTest::newRow("clamped") << QVariantMap{{"demoloops", 0}, {"timeofday", 30}} << 1 << 24 << 0
                                 << 100;
        QTest::newRow("text for numbers") << QVariantMap{{"demoloops", "many"},
                                                         {"timeofday", "noon"},
                                                         {"antialias", "x"},
                                                         {"screenshotFrameX", "often"}}
                                          << 1 << 0 << 0 << 1;
        QTest::newRow("index outside the list")
            << QVariantMap{{"antialias", 42}} << 2 << 9 << -1 << 100;
        QTest::newRow("negative") << QVariantMap{{"antialias", -5}, {"screenshotFrameX", -3}} << 2
                                  << 9 << -1 << 1;
    }

    void badStoredValues()
    {
        QFETCH(QVariantMap, values);
        QFETCH(int, demoloops);
        QFETCH(int, timeofday);
        QFETCH(int, antialias);
        QFETCH(int, frame);
        store(values);
        MainWindow window;
        QCOMPARE(window.findChild<QSpinBox *>("demoloops")->value(), demoloops);
        QCOMPARE(window.findChild<QSpinBox *>("timeofday")->value(), timeofday);
        QCOMPARE(combo(window, "antialias")->currentIndex(), antialias);
        QCOMPARE(window.findChild<QSpinBox *>("screenshotFrameX")->value(), frame);
    }

    void gameOutsideItsListLeavesNoTimedemos()
    {
        store({{"game", 9}, {"timedemo", 2}});
        MainWindow window;
        QCOMPARE(combo(window, "game")->currentIndex(), -1);
        QCOMPARE(combo(window, "timedemo")->count(), 0);
        QCOMPARE(combo(window, "timedemo")->currentIndex(), -1);
    }

    void corruptedStoreFileOpensWithDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("binary noise") << QByteArray("\x00\xff\xfe[\x01\x02=\n\x7f", 10);
        QTest::newRow("truncated") << QByteArray("[General]\ndemoloops=7\ntimeofd");
        QTest::newRow("broken section") << QByteArray("[General\n=5\n==\ngame=\"1\n");
    }

    void corruptedStoreFileOpensWithDefaults()
    {
#ifdef Q_OS_WIN
        QSKIP("On Windows the store is the registry: no file of its own to break");
#endif
        QFETCH(QByteArray, content);
        const QString path = testenv::settingsFile();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        {
            MainWindow window;
            QVERIFY(window.findChild<QSpinBox *>("demoloops")->value() >= 1);
            QCOMPARE(window.findChild<QLineEdit *>("r_width")->text().isEmpty(), false);
        }
        // The next store written at exit is readable again.
        QCOMPARE(stored("dxlevel").toInt() >= 0, true);
    }

    // A store that cannot be written (a folder in the file's place): the window opens with
    // its defaults, is used and closes without a crash, and the folder is left as it was.
    void unwritableStoreFile()
    {
#ifdef Q_OS_WIN
        QSKIP("On Windows the store is the registry: no file of its own to put a folder in");
#endif
        const QString path = testenv::settingsFile();
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        auto restore = qScopeGuard([&path] { QDir(path).removeRecursively(); });
        {
            MainWindow window;
            QVERIFY(window.findChild<QSpinBox *>("demoloops")->value() >= 1);
            window.findChild<QSpinBox *>("demoloops")->setValue(5);
        }
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(QFileInfo::exists(path + QStringLiteral("/inside")));
    }

    void directoriesSurviveARestart()
    {
        store({{"crysisPath", "/games/Crysis"}, {"crysisWarheadPath", "/games/Warhead"}});
        {
            MainWindow window;
        }
        QCOMPARE(stored("crysisPath").toString(), QStringLiteral("/games/Crysis"));
        QCOMPARE(stored("crysisWarheadPath").toString(), QStringLiteral("/games/Warhead"));
    }
};

QUILLMARK_GUI_TEST_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
