// Every text of the form fits the place the form gives its widget, in the font the window
// chooses at start-up with the fonts this machine has, in English and in German; and the check
// finds a text that does not fit.
#include "formfont.h"
#include "guitestmain.h"
#include "mainwindow.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTranslator>
#include <QtTest>

class TestFormTexts : public QObject
{
    Q_OBJECT

private slots:
    void init() { testenv::clearSettings(); }

    void everyTextFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << QString() << "Begin Benchmark"
                                 << "Benchmark: Idle";
        QTest::newRow("German") << QStringLiteral("de") << "Benchmark starten"
                                << "Benchmark: Bereit";
    }

    void everyTextFits()
    {
        QFETCH(QString, language);
        QFETCH(QString, begin);
        QFETCH(QString, title);
        QTranslator translator;
        if (!language.isEmpty()) {
            QVERIFY(translator.load(QStringLiteral(":/i18n/quillmark_") + language));
            QCoreApplication::installTranslator(&translator);
        }
        const auto removed = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        MainWindow window;
        // The form and the run's title (shown from the first tick on) are the translated ones.
        QVERIFY(QMetaObject::invokeMethod(&window, "crysisCheckTimerUpdate"));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("launchBenchmark"))->text(), begin);
        QCOMPARE(window.findChild<QGroupBox *>(QStringLiteral("benchmark"))->title(), title);
        QCOMPARE(window.size(), QSize(814, 712));
        QStringList overflows;
        // Each game fills the timedemo box with its own list.
        auto *game = window.findChild<QComboBox *>(QStringLiteral("game"));
        for (int index = game->count() - 1; index >= 0; --index) {
            game->setCurrentIndex(index);
            QVERIFY(window.findChild<QComboBox *>(QStringLiteral("timedemo"))->count() > 0);
            for (const TextOverflow &overflow : overflowingTexts(&window)) {
                overflows << QStringLiteral("%1 \"%2\": %3 px in %4 px")
                                 .arg(overflow.widget->objectName(), overflow.text)
                                 .arg(overflow.needed)
                                 .arg(overflow.room);
            }
        }
        overflows.removeDuplicates();
        const QFont font = window.font();
        qInfo("form font: %s %.1f pt, stretch %d", qPrintable(font.family()), font.pointSizeF(),
              font.stretch());
        QVERIFY2(overflows.isEmpty(),
                 qPrintable(QStringLiteral("%1 %2 pt: ").arg(font.family()).arg(font.pointSizeF()) +
                            overflows.join(QStringLiteral("; "))));
        // Readable: not below 8 pt at 96 dpi, and no larger than the desktop's own font.
        const qreal pixels = font.pointSizeF() * window.logicalDpiY() / 72.0;
        QVERIFY2(pixels >= 8.0 * 96 / 72 - 0.01, qPrintable(QString::number(pixels)));
        QVERIFY(font.pointSizeF() <= QApplication::font().pointSizeF());
    }

    // Each kind of widget with a text too wide for it, beside one that fits.
    void tooWideTextIsFound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("label") << "label";
        QTest::newRow("push button") << "push";
        QTest::newRow("check box") << "check";
        QTest::newRow("radio button") << "radio";
        QTest::newRow("combo box item") << "combo";
        QTest::newRow("group box title") << "group";
    }

    void tooWideTextIsFound()
    {
        QFETCH(QString, kind);
        QWidget form;
        form.resize(600, 400);
        const QString longText = QStringLiteral("A text far too long for its little widget");
        QWidget *tooSmall = nullptr;
        if (kind == QLatin1String("label")) {
            tooSmall = new QLabel(longText, &form);
        } else if (kind == QLatin1String("push")) {
            tooSmall = new QPushButton(longText, &form);
        } else if (kind == QLatin1String("check")) {
            tooSmall = new QCheckBox(longText, &form);
        } else if (kind == QLatin1String("radio")) {
            tooSmall = new QRadioButton(longText, &form);
        } else if (kind == QLatin1String("combo")) {
            auto *box = new QComboBox(&form);
            box->addItems({QStringLiteral("Low"), longText});
            tooSmall = box;
        } else {
            tooSmall = new QGroupBox(longText, &form);
        }
        // Wide enough for a text without its frame or indicator, too narrow with them.
        const int textWidth = tooSmall->fontMetrics().horizontalAdvance(longText);
        const bool framed = kind != QLatin1String("label") && kind != QLatin1String("group");
        tooSmall->setGeometry(10, 10, framed ? textWidth + 2 : textWidth - 10, 24);
        auto *fits = new QPushButton(QStringLiteral("OK"), &form);
        fits->setGeometry(10, 100, 300, 24);

        const QList<TextOverflow> found = overflowingTexts(&form);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().widget, tooSmall);
        QCOMPARE(found.first().text, longText);
        QVERIFY(found.first().needed > found.first().room);

        tooSmall->setGeometry(10, 10, textWidth + 80, 24);
        QVERIFY(overflowingTexts(&form).isEmpty());
    }
};

QUILLMARK_GUI_TEST_MAIN(TestFormTexts)
#include "test_formtexts.moc"
