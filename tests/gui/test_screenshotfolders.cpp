// The two screenshot buttons hand the games' screenshot folders to the desktop's opener.
#include "fakedialogs.h"
#include "fakehost.h"
#include "guitestmain.h"
#include "mainwindow.h"
#include "testenvironment.h"

#include <QDir>
#include <QPushButton>

class TestScreenshotFolders : public QObject
{
    Q_OBJECT

private slots:
    void init() { testenv::clearSettings(); }

    void buttonsOpenTheGamesFolders()
    {
        FakeHost host;
        FakeDialogs dialogs;
        dialogs.documents = QStringLiteral("/home/tester/My Documents");
        MainWindow window;
        window.findChild<QPushButton *>("browseCrysis")->click();
        window.findChild<QPushButton *>("browseCrysisWarhead")->click();
        window.findChild<QPushButton *>("browseCrysis")->click();
        const QString sep = QDir::separator();
        const QString crysis =
            dialogs.documents + sep + "My Games" + sep + "Crysis" + sep + "ScreenShots";
        const QString warhead =
            dialogs.documents + sep + "My Games" + sep + "Crysis_WARHEAD" + sep + "ScreenShots";
        QCOMPARE(dialogs.openedFolders, QStringList({crysis, warhead, crysis}));
    }

    void missingDocumentsFolderGivesTheBareSubpath()
    {
        FakeHost host;
        FakeDialogs dialogs;
        dialogs.documents.clear();
        MainWindow window;
        window.findChild<QPushButton *>("browseCrysisWarhead")->click();
        const QString sep = QDir::separator();
        QCOMPARE(dialogs.openedFolders,
                 QStringList(sep + "My Games" + sep + "Crysis_WARHEAD" + sep + "ScreenShots"));
    }

    void realDocumentsFolderIsTheDesktops()
    {
        // Without a replacement the documents folder is the desktop's (inside the test's
        // private home here).
        const QString documents = Dialogs::current().documentsFolder();
        QVERIFY(!documents.isEmpty());
        QVERIFY2(QDir::fromNativeSeparators(documents).startsWith(testenv::root()),
                 qPrintable(documents));
    }
};

QUILLMARK_GUI_TEST_MAIN(TestScreenshotFolders)
#include "test_screenshotfolders.moc"
