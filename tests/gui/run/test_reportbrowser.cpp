// The report of a stand-in run as a reader sees it: a run with a vkcube job (frame times),
// a plain job and a crashing one, exported through "Export report...", then opened in
// Debian's headless Chromium at desktop and phone width. The pictures show the charts where
// they stand, the summary's text is in the browser's DOM, and the HTML has no errors for
// tidy. Skipped without vkcube, Xvfb, lavapipe, chromium or tidy.
#include "guitestmain.h"
#include "headlesschromium.h"
#include "results/framestatsrow.h"
#include "results/resultsfolder.h"
#include "results/runstats.h"
#include "run/runoptions.h"
#include "runfixture.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>

namespace {

constexpr int CubeFrames = 6000;

void storeOptions(const RunOptions &options)
{
    QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    writeRunOptions(store, options);
    store.sync();
}

struct Output
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Output runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(program, arguments);
    Output output;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return output;
    }
    output.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    output.out = process.readAllStandardOutput();
    output.err = process.readAllStandardError();
    return output;
}

// The charts' colours in the light scheme: the bars' fill (#3b78c4, exactly, away from their
// edges) and the frame-time line (#2f7d4f, a thin line drawn smoothed into the white, so any
// clearly green pixel counts).
bool isBar(QRgb pixel)
{
    return qAbs(qRed(pixel) - 0x3b) <= 12 && qAbs(qGreen(pixel) - 0x78) <= 12 &&
           qAbs(qBlue(pixel) - 0xc4) <= 12;
}

bool isLine(QRgb pixel)
{
    return qGreen(pixel) - qRed(pixel) >= 30 && qGreen(pixel) - qBlue(pixel) >= 15;
}

// The rows of the picture that show colour, and how many pixels do.
struct ColourCount
{
    int pixels = 0;
    int rows = 0;
};

ColourCount countColour(const QImage &image, bool (*matches)(QRgb))
{
    ColourCount count;
    for (int y = 0; y < image.height(); ++y) {
        int inRow = 0;
        for (int x = 0; x < image.width(); ++x)
            inRow += matches(image.pixel(x, y)) ? 1 : 0;
        count.pixels += inRow;
        count.rows += inRow > 0 ? 1 : 0;
    }
    return count;
}

} // namespace

class TestReportBrowser : public QObject
{
    Q_OBJECT

    QProcess xvfb;
    QString skipReason;
    QString chromium;
    QString tidy;
    QTemporaryDir browserHome;

    QStringList chromiumFlags() const { return headlessChromiumFlags(browserHome.path()); }

private slots:
    void initTestCase()
    {
        chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
        const QString icd = testenv::lavapipeManifests();
        if (QStandardPaths::findExecutable(QStringLiteral("vkcube")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || icd.isEmpty() ||
            chromium.isEmpty() || tidy.isEmpty()) {
            skipReason = QStringLiteral("needs vkcube (vulkan-tools), Xvfb, lavapipe "
                                        "(mesa-vulkan-drivers), chromium and tidy");
            return;
        }
        xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("640x480x24")});
        QVERIFY(xvfb.waitForStarted());
        while (!xvfb.canReadLine())
            QVERIFY(xvfb.waitForReadyRead(30000));
        qputenv("DISPLAY", ':' + xvfb.readLine().trimmed());
        qputenv("VK_ICD_FILENAMES", icd.toLocal8Bit());
        qputenv("VK_DRIVER_FILES", icd.toLocal8Bit());
        qunsetenv("XDG_DATA_DIRS");
        QVERIFY(browserHome.isValid());
    }

    void cleanupTestCase()
    {
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            if (!xvfb.waitForFinished(10000))
                xvfb.kill();
        }
    }

    void reportOfAStandInRunInTheBrowser()
    {
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000);
        QDir(resultsFolder()).removeRecursively();
        RunFixture run;
        RunOptions options;
        options.recordFrameTimes = true;
        options.environment = {QStringLiteral("DXVK_HUD=fps"),
                               QStringLiteral("QUILLMARK_SECRET=do-not-share")};
        storeOptions(options);
        run.addJob({0, 0, 2, QStringLiteral("standin_vkcube_frames=%1").arg(CubeFrames), 1, 2});
        run.addJob({0, 0, 2, QStringLiteral("standin_run_ms=60"), 1, 0});
        run.addJob({0, 0, 1, QStringLiteral("standin_fault=crash"), 1, 1});
        run.begin();
        QVERIFY(run.runToFinished(300000));
        for (int row = 0; row < 2; ++row) {
            QVERIFY2(run.status(row) == QStringLiteral("Finished"),
                     qPrintable(run.tooltip(row, StatusColumn)));
        }
        QCOMPARE(run.status(2), QStringLiteral("Failed"));
        QVERIFY(run.job(0).frameTimes.recorded());

        QString folder = qEnvironmentVariable("QUILLMARK_ARTEFACTS");
        QTemporaryDir scratch;
        if (folder.isEmpty())
            folder = scratch.path();
        QVERIFY(QDir().mkpath(folder));
        const QString report = folder + QStringLiteral("/report.html");
        QFile::remove(report);
        run.dialogs.saveAnswers << report;
        run.window().findChild<QAction *>(QStringLiteral("exportReportAction"))->trigger();
        QVERIFY(QFileInfo(report).size() > 0);
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains(QLatin1String("DXVK_HUD, QUILLMARK_SECRET")));
        QVERIFY2(!html.contains(QLatin1String("do-not-share")), "an environment value leaked");

        // tidy in its HTML5 mode: no errors (its last line counts them).
        const Output tidied =
            runProgram(tidy, {QStringLiteral("-q"), QStringLiteral("-e"),
                              QStringLiteral("--doctype"), QStringLiteral("html5"), report});
        QVERIFY2(tidied.exitCode == 0 || tidied.exitCode == 1, tidied.err.constData());
        QVERIFY2(!tidied.err.contains("Error:"), tidied.err.constData());

        // The DOM as the browser built it holds the summary table's text.
        const QString url = QUrl::fromLocalFile(report).toString();
        const Output dom =
            runProgram(chromium, chromiumFlags() << QStringLiteral("--dump-dom") << url);
        QVERIFY2(dom.exitCode == 0, dom.err.right(2000).constData());
        const QString summary = QString::fromUtf8(dom.out)
                                    .section(QLatin1String("id=\"summary\""), 1, 1)
                                    .section(QLatin1String("</section>"), 0, 0);
        const QString fps = formatFps(runStats(run.rates(0)).mean);
        for (const QString &text :
             {run.cell(0, SettingsColumn).trimmed().toHtmlEscaped(), fps,
              QStringLiteral("Finished"), QStringLiteral("Failed"),
              run.tooltip(2, StatusColumn).toHtmlEscaped(), QStringLiteral("1 % low")}) {
            QVERIFY2(summary.contains(text), qPrintable(text));
        }

        // The pictures: the bars and the frame-time lines are drawn, at both widths.
        struct Width
        {
            const char *name;
            int width;
            int height;
        };
        for (const Width &size : {Width{"desktop", 1280, 2300}, Width{"phone", 390, 4200}}) {
            const QString png = folder + QStringLiteral("/report-%1.png").arg(size.name);
            QFile::remove(png);
            const Output shot =
                runProgram(
                    chromium,
                    chromiumFlags()
                        << QStringLiteral("--window-size=%1,%2").arg(size.width).arg(size.height)
                        << QStringLiteral("--screenshot=") + png << url);
            QVERIFY2(shot.exitCode == 0, shot.err.right(2000).constData());
            const QImage image(png);
            QVERIFY2(!image.isNull(), qPrintable(png));
            const ColourCount bars = countColour(image, isBar);
            const ColourCount lines = countColour(image, isLine);
            const QString what = QStringLiteral("%1: bar pixels %2 in %3 rows, line pixels %4 in "
                                                "%5 rows")
                                     .arg(png)
                                     .arg(bars.pixels)
                                     .arg(bars.rows)
                                     .arg(lines.pixels)
                                     .arg(lines.rows);
            qInfo().noquote() << what;
            // Two bars of at least a tenth of the width, each some rows high; two plots with
            // lines across many rows.
            QVERIFY2(bars.pixels >= 2 * 10 * (size.width / 10) && bars.rows >= 20,
                     qPrintable(what));
            QVERIFY2(lines.pixels >= 400 && lines.rows >= 20, qPrintable(what));
        }
    }
};

QUILLMARK_GUI_TEST_MAIN(TestReportBrowser)
#include "test_reportbrowser.moc"
