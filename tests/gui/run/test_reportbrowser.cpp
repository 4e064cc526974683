// The report of a stand-in run as a reader sees it: a run with a vkcube job (frame times),
// a plain job and a crashing one, exported through "Export report...", then opened in
// Debian's headless Chromium at desktop and phone width. The pictures show the charts where
// they stand, the summary's text is in the browser's DOM, and the HTML has no errors for
// tidy. Skipped without vkcube, Xvfb, lavapipe, chromium or tidy.
// The layout as Chromium makes it, on a night's report with frame times and comparisons: at
// desktop width every table fits its column, at phone width the page never scrolls sideways
// (a table that does scrolls in its own box, which shows it), and no two texts of a chart
// meet. Skipped without chromium.
#include "guitestmain.h"
#include "headlesschromium.h"
#include "report/htmlreport.h"
#include "report/reportdata.h"
#include "reportfixture.h"
#include "results/framestatsrow.h"
#include "results/resultsfolder.h"
#include "results/runstats.h"
#include "run/runoptions.h"
#include "runfixture.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

// Measures the page as laid out and writes the figures as JSON into <pre id="layout"> of the
// page that frames it (see framed()), or of its own where nothing does: the
// page's and each table box's scroll and client widths (with whether the box shows that it
// scrolls), and each pair of texts of one chart whose boxes overlap by more than a pixel. A
// chart is a plot (its SVG texts) or a group of bars (its labels and its scale's).
const char LayoutScript[] = R"(<script>
(function () {
  const out = { page: { scroll: document.documentElement.scrollWidth,
                        client: document.documentElement.clientWidth }, tables: [], overlaps: [],
                charts: 0 };
  document.querySelectorAll('table').forEach(function (table, i) {
    const box = table.parentElement;
    const style = getComputedStyle(box);
    out.tables.push({ index: i, section: table.closest('section').id, scroll: box.scrollWidth,
                      client: box.clientWidth, table: table.offsetWidth,
                      sign: style.backgroundImage.indexOf('gradient') >= 0 &&
                            (style.overflowX === 'auto' || style.overflowX === 'scroll') });
  });
  function meet(a, b) {
    return Math.min(a.right, b.right) - Math.max(a.left, b.left) > 1 &&
           Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 1;
  }
  const charts = Array.from(document.querySelectorAll('svg.plot')).map(function (svg) {
    return Array.from(svg.querySelectorAll('text'));
  }).concat(Array.from(document.querySelectorAll('.group')).map(function (group) {
    return Array.from(group.querySelectorAll('.barlabel, .axis span'));
  }));
  charts.forEach(function (texts, c) {
    out.charts++;
    const boxes = texts.map(function (t) { return t.getBoundingClientRect(); });
    for (let i = 0; i < boxes.length; ++i)
      for (let j = i + 1; j < boxes.length; ++j)
        if (meet(boxes[i], boxes[j]))
          out.overlaps.push({ chart: c, first: texts[i].textContent.slice(0, 40),
                              second: texts[j].textContent.slice(0, 40) });
  });
  const host = window.parent.document;
  const pre = host.createElement('pre');
  pre.id = 'layout';
  pre.textContent = JSON.stringify(out);
  host.body.appendChild(pre);
})();
</script>)";

// A page that shows another in a frame of the given width: headless Chromium lays a window
// narrower than 500 px out at 500 and cuts the picture, so a phone's width is a frame's.
QByteArray framed(const QString &page, int width, int height)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body "
                          "style=\"margin:0\"><iframe src=\"%1\" style=\"border:0;display:block;"
                          "width:%2px;height:%3px\"></iframe></body></html>")
        .arg(QUrl::fromLocalFile(page).toString())
        .arg(width)
        .arg(height)
        .toUtf8();
}

QJsonObject layoutOf(const QByteArray &dom)
{
    const QByteArray start = "<pre id=\"layout\">";
    const qsizetype from = dom.indexOf(start);
    const qsizetype to = dom.indexOf("</pre>", from);
    if (from < 0 || to < 0)
        return {};
    return QJsonDocument::fromJson(dom.mid(from + start.size(), to - from - start.size()))
        .object();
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
    QTemporaryDir scratch;

    // Where the pages and pictures are kept for a reader: the test's artefacts, else scratch.
    QString artefactsFolder() const
    {
        const QString folder = qEnvironmentVariable("QUILLMARK_ARTEFACTS");
        return folder.isEmpty() ? scratch.path() : folder;
    }

    // The browser's flags with its profile: the test case's own, else the shared one, so that
    // a browser process one case leaves behind cannot hold another's profile.
    QStringList chromiumFlags(const QString &home = QString()) const
    {
        return headlessChromiumFlags(home.isEmpty() ? browserHome.path() : home);
    }

    // A picture of the page as a window of that width shows it (in a frame, see framed()).
    Output screenshot(const QString &page, int width, int height, const QString &png,
                      const QString &home = QString()) const
    {
        QFile::remove(png);
        const QString frame = png + QStringLiteral(".frame.html");
        QFile file(frame);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(framed(page, width, height));
        file.close();
        return runProgram(chromium, chromiumFlags(home)
                                        << QStringLiteral("--window-size=%1,%2").arg(width).arg(height)
                                        << QStringLiteral("--screenshot=") + png
                                        << QUrl::fromLocalFile(frame).toString());
    }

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

    void layoutAtDesktopAndPhoneWidth()
    {
        if (chromium.isEmpty())
            QSKIP("needs chromium");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        JobQueue queue;
        reportfixture::fill(queue, 6, 2, 2000);
        const QByteArray html = htmlReport(reportOfQueue(queue, ReportSetup{}));
        const QString folder = artefactsFolder();
        QVERIFY(QDir().mkpath(folder));
        const QString report = folder + QStringLiteral("/report-layout.html");
        const QString measured = folder + QStringLiteral("/report-layout-measured.html");
        QByteArray withScript = html;
        withScript.replace(QByteArray("</body>"), QByteArray(LayoutScript).append("</body>"));
        const auto write = [](const QString &path, const QByteArray &page) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(page) == page.size();
        };
        QVERIFY(write(report, html));
        QVERIFY(write(measured, withScript));
        for (const int width : {1280, 390}) {
            const QString frame = folder + QStringLiteral("/report-layout-frame.html");
            QVERIFY(write(frame, framed(measured, width, 2000)));
            const Output dom = runProgram(
                chromium, chromiumFlags(home.path())
                              << QStringLiteral("--allow-file-access-from-files")
                              << QStringLiteral("--window-size=%1,2000").arg(std::max(width, 500))
                              << QStringLiteral("--dump-dom") << QUrl::fromLocalFile(frame).toString());
            QVERIFY2(dom.exitCode == 0, dom.err.right(2000).constData());
            const QJsonObject layout = layoutOf(dom.out);
            QVERIFY2(!layout.isEmpty(), dom.out.right(2000).constData());
            const QString figures =
                QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Compact));
            const QJsonObject pageWidth = layout.value(QLatin1String("page")).toObject();
            QCOMPARE(pageWidth.value(QLatin1String("client")).toInt(), width);
            QVERIFY2(pageWidth.value(QLatin1String("scroll")).toInt() <= width,
                     qPrintable(QStringLiteral("%1 px, the page scrolls: %2").arg(width).arg(figures)));
            const QJsonArray tables = layout.value(QLatin1String("tables")).toArray();
            QVERIFY2(tables.size() >= 3, qPrintable(figures));
            for (const QJsonValue &value : tables) {
                const QJsonObject table = value.toObject();
                const bool scrolls = table.value(QLatin1String("scroll")).toInt() >
                                     table.value(QLatin1String("client")).toInt();
                const QString which = QStringLiteral("%1 px, table %2 (%3): %4")
                                          .arg(width)
                                          .arg(table.value(QLatin1String("index")).toInt())
                                          .arg(table.value(QLatin1String("section")).toString(),
                                               QString::fromUtf8(QJsonDocument(table).toJson(
                                                   QJsonDocument::Compact)));
                if (width == 1280)
                    QVERIFY2(!scrolls, qPrintable(QStringLiteral("scrolls: ") + which));
                else if (scrolls)
                    QVERIFY2(table.value(QLatin1String("sign")).toBool(),
                             qPrintable(QStringLiteral("scrolls without its sign: ") + which));
            }
            QVERIFY2(layout.value(QLatin1String("charts")).toInt() >= 6, qPrintable(figures));
            QVERIFY2(layout.value(QLatin1String("overlaps")).toArray().isEmpty(),
                     qPrintable(QStringLiteral("%1 px, texts meet: %2").arg(width).arg(figures)));

            const QString png = folder + QStringLiteral("/report-layout-%1.png").arg(width);
            const Output shot =
                screenshot(report, width, width == 1280 ? 2600 : 6400, png, home.path());
            QVERIFY2(shot.exitCode == 0 && QFileInfo::exists(png), shot.err.right(2000).constData());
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

        const QString folder = artefactsFolder();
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
            const Output shot = screenshot(report, size.width, size.height, png);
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
