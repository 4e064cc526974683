// Windows' own desktop behind the screenshot buttons: the documents folder is the registry's
// "Personal" value of the user's shell folders, and each click starts explorer.exe with the
// game's screenshot folder below it as its one argument (a stand-in explorer.exe, found in
// the current folder before the system's, records its command line).
#include "guitestmain.h"
#include "mainwindow.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The user's shell folders key, as the documents folder is read from it.
struct ShellFolders
{
    ShellFolders() : settings(QSettings::NativeFormat, QSettings::UserScope, "Microsoft", "Windows")
    {
        settings.beginGroup(QStringLiteral("CurrentVersion/Explorer/Shell Folders"));
        before = settings.value(QStringLiteral("Personal"));
    }
    ~ShellFolders()
    {
        if (before.isValid())
            settings.setValue(QStringLiteral("Personal"), before);
        else
            settings.remove(QStringLiteral("Personal"));
    }
    QSettings settings;
    QVariant before;
};

// The arguments of each command line the stand-in recorded, its program left out.
QList<QStringList> recordedArguments(const QString &file)
{
    QFile records(file);
    if (!records.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = records.readAll();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                            bytes.size() / 2);
    QList<QStringList> starts;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        starts << QProcess::splitCommand(line).mid(1);
    return starts;
}

} // namespace

class TestDesktopWin : public QObject
{
    Q_OBJECT

private slots:
    void init() { testenv::clearSettings(); }

    void screenshotButtonsStartTheExplorer()
    {
        ShellFolders shell;
        const QString documents = QStringLiteral("D:\\Users\\Tester\\Eigene Dateien");
        shell.settings.setValue(QStringLiteral("Personal"), documents);
        shell.settings.sync();

        QTemporaryDir folder;
        QVERIFY(QFile::copy(QStringLiteral(EXPLORER_STANDIN), folder.filePath("explorer.exe")));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        MainWindow window;
        window.findChild<QPushButton *>("browseCrysis")->click();
        window.findChild<QPushButton *>("browseCrysisWarhead")->click();
        window.findChild<QPushButton *>("browseCrysis")->click();
        const QString records = folder.filePath("explorer-command.txt");
        QTRY_COMPARE_WITH_TIMEOUT(recordedArguments(records).size(), 3, 20000);
        QDir::setCurrent(previous);

        // Each click its own explorer, the folder as its one argument.
        const QStringList crysis{documents + "\\My Games\\Crysis\\ScreenShots"};
        const QStringList warhead{documents + "\\My Games\\Crysis_WARHEAD\\ScreenShots"};
        QCOMPARE(recordedArguments(records), (QList<QStringList>{crysis, warhead, crysis}));
    }
};

QUILLMARK_GUI_TEST_MAIN(TestDesktopWin)
#include "test_desktop_win.moc"
