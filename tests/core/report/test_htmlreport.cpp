// The report as a file to share: outside texts show as text, the file refers to nothing
// outside itself, its plots keep their spikes, and its sections hold what the table held.
#include "reportfixture.h"

#include "report/htmlreport.h"
#include "report/reportcapture.h"
#include "results/mangohudlog.h"
#include "report/htmltext.h"
#include "report/reportcharts.h"
#include "report/reportdata.h"
#include "testenvironment.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>
#include <QTimeZone>

namespace {

// Every text of a report set to text: the machine, the launch set-up, the jobs, their runs
// and lows, the reason, the note and the queue file.
ReportData reportOfTexts(const QString &text)
{
    ReportData data;
    data.createdAt = QDateTime(QDate(2026, 12, 15), QTime(21, 4), QTimeZone(3600));
    data.machine = {text, text, text, text, text, text, text};
    data.programVersion = text;
    data.launches = {ReportLaunch{text, text, text, {text, text}, {text}}};
    ReportJob finished;
    finished.game = text;
    finished.timedemo = text;
    finished.description = text;
    finished.status = StatusFinished;
    finished.fps = {50, 52};
    finished.frameTimesNote = text;
    finished.lows = {ReportFigure{text, 40.0}};
    QList<double> frameTimes(300, 16.0);
    finished.runs = {ReportRun{text, text, text, {ReportFigure{text, 41.0}}, frameTimes},
                     ReportRun{text, text, text, {ReportFigure{text, 42.0}}, frameTimes}};
    finished.runs[1].sensors = text;
    finished.runs[1].throttleReason = text;
    ReportJob failed;
    failed.description = text;
    failed.status = StatusFailed;
    failed.reason = text;
    data.jobs = {finished, failed};
    data.queueFile = text.toUtf8();
    return data;
}

QSet<QString> tagNames(const QString &html)
{
    QSet<QString> names;
    static const QRegularExpression tag(QStringLiteral("<(/?[A-Za-z!][A-Za-z0-9]*)"));
    for (const QRegularExpressionMatch &match : tag.globalMatch(html))
        names << match.captured(1).toLower();
    return names;
}

// Every reference the document makes to a place: attribute values and the style sheet's
// text. An empty list when none points outside the file.
QStringList outsideReferences(const QString &html)
{
    QStringList found;
    const auto outside = [](QString value) {
        value = value.trimmed().toLower();
        return value.contains(QLatin1String("http:")) || value.contains(QLatin1String("https:")) ||
               value.contains(QLatin1String("file:")) || value.startsWith(QLatin1String("//")) ||
               value.contains(QLatin1String("url(//")) || value.contains(QLatin1String("@import"));
    };
    static const QRegularExpression tag(QStringLiteral("<[A-Za-z][^>]*>"));
    static const QRegularExpression attribute(
        QStringLiteral("([A-Za-z:-]+)\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"));
    for (const QRegularExpressionMatch &t : tag.globalMatch(html)) {
        for (const QRegularExpressionMatch &a : attribute.globalMatch(t.captured(0))) {
            const QString value = a.captured(2);
            const QString name = a.captured(1).toLower();
            // A title is text the browser shows on hovering, never a place it goes to.
            if (name != QLatin1String("title") && outside(value))
                found << a.captured(0).left(80);
            // A link goes to the page itself or carries its data.
            if ((name == QLatin1String("href") || name == QLatin1String("src")) &&
                !value.startsWith(QLatin1String("\"#")) &&
                !value.startsWith(QLatin1String("\"data:")))
                found << a.captured(0).left(80);
        }
    }
    static const QRegularExpression style(QStringLiteral("<style>(.*?)</style>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch &s : style.globalMatch(html)) {
        if (outside(s.captured(1)) || s.captured(1).contains(QLatin1String("url(")))
            found << QStringLiteral("style: ") + s.captured(1).left(80);
    }
    return found;
}

QString sectionOrderOf(const QString &html)
{
    QStringList ids;
    static const QRegularExpression section(QStringLiteral("<section id=\"([a-z]+)\""));
    for (const QRegularExpressionMatch &match : section.globalMatch(html))
        ids << match.captured(1);
    return ids.join(QLatin1Char(' '));
}

} // namespace

class TestHtmlReport : public QObject
{
    Q_OBJECT

private slots:
    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("markup") << QStringLiteral("<b a=\"1\" c='2'>&amp;</b>")
                                << QStringLiteral("&lt;b a=&quot;1&quot; c=&#39;2&#39;&gt;&amp;amp;"
                                                  "&lt;/b&gt;");
        QTest::newRow("tab and new line stay")
            << QStringLiteral("a\tb\nc") << QStringLiteral("a\tb\nc");
        QTest::newRow("controls as pictures")
            << QString::fromUtf8("\x01\x1b[31m\r\x7f") << QString::fromUtf8("␁␛[31m␍␡");
        QTest::newRow("C1 controls")
            << QString(QChar(0x85)) + QChar(0x9b) << QString(2, QChar(0xFFFD));
        QTest::newRow("lone surrogates")
            << QString(QChar(0xD800)) + QLatin1Char('x') + QChar(0xDC00)
            << QString(QChar(0xFFFD)) + QLatin1Char('x') + QChar(0xFFFD);
        QTest::newRow("noncharacters")
            << QString(QChar(0xFFFF)) + QChar(0xFDD0) + QString::fromUcs4(U"\U0001FFFE")
            << QString(3, QChar(0xFFFD));
        QTest::newRow("text outside the basic plane stays")
            << QString::fromUcs4(U"\U0001F3AE é 中") << QString::fromUcs4(U"\U0001F3AE é 中");
    }

    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(htmlEscaped(text), expected);
    }

    // Each text goes into every outside field of a report: it must come out as the same
    // text, never as markup, and the document must stay valid UTF-8 without controls.
    void hostileTextsShowAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("script end") << QStringLiteral("</script><script>alert(1)</script>");
        QTest::newRow("image") << QStringLiteral("<img src=x onerror=alert(document.domain)>");
        QTest::newRow("svg in svg") << QStringLiteral("</title></svg><svg onload=alert(1)>");
        QTest::newRow("attribute break") << QStringLiteral("\" onmouseover=\"alert(1)\" x='");
        QTest::newRow("style break") << QStringLiteral("</style><style>*{display:none}");
        QTest::newRow("comment and cdata") << QStringLiteral("<!-- --><![CDATA[ ]]>");
        QTest::newRow("ampersands") << QStringLiteral("&lt; &amp; &#60; & AT&T");
        QTest::newRow("placeholders") << QStringLiteral("%1 %2 %3 %99");
        QTest::newRow("controls") << QString::fromUtf8("r_Fullscreen=0\x01\x1b[2J\x7f\x0c");
        QTest::newRow("invalid UTF-8")
            << QString::fromUtf8(QByteArray("\xff\xfe<\xc3(\xed\xa0\x80\xf0\x28\x8c\x28"));
        QTest::newRow("link texts") << QStringLiteral("https://example.org/x //cdn file:///etc");
    }

    void hostileTextsShowAsText()
    {
        QFETCH(QString, text);
        const QByteArray bytes = htmlReport(reportOfTexts(text));
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString html = decoder.decode(bytes);
        QVERIFY2(!decoder.hasError(), "the document is not valid UTF-8");

        const QString shown = htmlEscaped(text);
        // Once per field at least (the queue file is shown once, as text).
        QVERIFY2(html.count(shown) >= 20, qPrintable(QString::number(html.count(shown))));
        if (shown != text)
            QVERIFY2(!html.contains(text), "the raw text is in the document");
        // Only the generator's own elements, whatever the text held.
        const QSet<QString> expected =
            tagNames(QString::fromUtf8(htmlReport(reportOfTexts(QStringLiteral("plain")))));
        QCOMPARE(tagNames(html), expected);
        for (const QChar c : html) {
            QVERIFY2(c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t'),
                     qPrintable(QStringLiteral("control U+%1").arg(c.unicode(), 4, 16)));
        }
        QVERIFY2(outsideReferences(html).isEmpty(),
                 qPrintable(outsideReferences(html).join(QLatin1Char('\n'))));
    }

    // The report of a whole night, with links and a data: URL of its own: no attribute and
    // no style rule points anywhere outside the file. The check itself finds each kind.
    void refersToNothingOutside()
    {
        JobQueue model;
        reportfixture::fill(model, 12, 3, 600);
        const QString html = QString::fromUtf8(htmlReport(reportOfQueue(
            model, {QStringLiteral("gamemoderun"), {QStringLiteral("DXVK_HUD")}, {}})));
        QVERIFY(html.contains(QLatin1String("href=\"data:application/json;base64,")));
        QVERIFY(html.contains(QLatin1String("href=\"#job-1\"")));
        QVERIFY2(outsideReferences(html).isEmpty(),
                 qPrintable(outsideReferences(html).join(QLatin1Char('\n'))));

        for (const QString &planted :
             {QStringLiteral("<img src=\"https://example.org/a.png\">"),
              QStringLiteral("<a href=\"HTTP://example.org\">"),
              QStringLiteral("<link href=\"//cdn.example.org/x.css\">"),
              QStringLiteral("<a href=\"file:///etc/passwd\">"),
              QStringLiteral("<a href=\"other.html\">"),
              QStringLiteral("<style>body{background:url(//example.org/b.png)}</style>"),
              QStringLiteral("<style>@import 'x.css';</style>"),
              QStringLiteral("<svg><use href=\"sprites.svg#a\"/></svg>")}) {
            QVERIFY2(!outsideReferences(QString(html).replace(QLatin1String("<footer>"),
                                                              planted + QLatin1String("<footer>")))
                          .isEmpty(),
                     qPrintable(planted));
        }
    }

    void thinningKeepsSpikes_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spike"); // the frame that is 10 times slower; -1: none
        QTest::addColumn<int>("dip");   // the frame that is 10 times faster; -1: none
        QTest::newRow("6000 frames, spike and dip in one column") << 6000 << 400 << 3001 << 3003;
        QTest::newRow("spike first, dip last") << 6000 << 400 << 0 << 5999;
        QTest::newRow("frames not a multiple of columns") << 6007 << 400 << 6006 << 17;
        QTest::newRow("fewer frames than columns") << 250 << 400 << 100 << 101;
        QTest::newRow("as many frames as columns") << 400 << 400 << 399 << 0;
        QTest::newRow("no frames") << 0 << 400 << -1 << -1;
    }

    // The lows are named under the plot, each in a place of its own, however close they are.
    void lowsNamedInALegend_data()
    {
        QTest::addColumn<QList<double>>("fps");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("close lows") << QList<double>{52.74, 52.65, 45.39, 20.20} << "low";
        QTest::newRow("equal lows") << QList<double>{60.0, 60.0, 60.0, 60.0} << "low";
        QTest::newRow("long names, one a row")
            << QList<double>{10.0, 10.1, 10.2} << "a low of a long name that fills a column";
    }

    void lowsNamedInALegend()
    {
        QFETCH(QList<double>, fps);
        QFETCH(QString, prefix);
        QList<ReportFigure> lows;
        for (double value : fps)
            lows << ReportFigure{prefix + QStringLiteral(" %1").arg(lows.size()), value};
        const QString svg = frameTimePlotSvg(QList<double>(500, 16.0) << 100.0, lows, QString());
        static const QRegularExpression label(
            QStringLiteral("<text class=\"lowtext[^\"]*\" x=\"(\\d+)\" y=\"(\\d+)\">([^<]*)<"));
        static const QRegularExpression box(QStringLiteral("viewBox=\"0 0 (\\d+) (\\d+)\""));
        const int height = box.match(svg).captured(2).toInt();
        QSet<QPair<int, int>> places;
        QSet<int> columns;
        qsizetype longest = 0;
        for (const QRegularExpressionMatch &match : label.globalMatch(svg)) {
            const int y = match.captured(2).toInt();
            // Under the frame count's line and inside the picture.
            QVERIFY2(y > 146 && y <= height, qPrintable(svg));
            places << qMakePair(match.captured(1).toInt(), y);
            columns << match.captured(1).toInt();
            longest = std::max(longest, match.captured(3).size());
        }
        QCOMPARE(places.size(), fps.size());
        // Two to a row only where each fits half of the plot's width, beside its swatch.
        QVERIFY2(columns.size() == 1 || longest * 6 <= 200 - 22, qPrintable(svg));
        QCOMPARE(columns.size(), prefix.size() > 20 ? 1 : 2);
    }

    void thinningKeepsSpikes()
    {
        QFETCH(int, frames);
        QFETCH(int, columns);
        QFETCH(int, spike);
        QFETCH(int, dip);
        QList<double> times(frames, 16.0);
        for (int i = 0; i < frames; ++i)
            times[i] += (i * 7919 % 13) * 0.1;
        if (spike >= 0)
            times[spike] = 170.0;
        if (dip >= 0)
            times[dip] = 1.6;
        const QList<PlotPoint> points = thinnedFrameTimes(times, columns);
        QVERIFY(points.size() <= 2 * columns);
        QCOMPARE(points.size() == frames, frames <= columns);
        QList<int> perColumn(columns, 0);
        int previous = -1;
        for (const PlotPoint &point : points) {
            QVERIFY2(point.frame > previous, "points out of frame order");
            QCOMPARE(point.ms, times.at(point.frame));
            previous = point.frame;
            QVERIFY(++perColumn[qint64(point.frame) * columns / frames] <= 2);
        }
        const auto kept = [&points](int frame) {
            return std::any_of(points.begin(), points.end(),
                               [frame](const PlotPoint &p) { return p.frame == frame; });
        };
        if (spike >= 0)
            QVERIFY(kept(spike));
        if (dip >= 0)
            QVERIFY(kept(dip));
    }

    // The sections from top to bottom, and what each holds of the table.
    void contentFromTopToBottom()
    {
        JobQueue model;
        reportfixture::fill(model, 10, 3, 1200);
        const ReportData data = reportOfQueue(model, {QString(), {QStringLiteral("DXVK_HUD")}, {}});
        const QString html = QString::fromUtf8(htmlReport(data));
        QCOMPARE(sectionOrderOf(html), QStringLiteral("launch summary chart jobs failed again"));
        QVERIFY(html.indexOf(QLatin1String("<h1>")) < html.indexOf(QLatin1String("id=\"launch\"")));
        QVERIFY(html.contains(QLatin1String("<dt>CPU</dt>")));
        QVERIFY(html.contains(QLatin1String("<td>the game directly</td>")));
        QVERIFY(html.contains(QLatin1String("<td>DXVK_HUD</td>")));

        // The summary: a row per job, the lows recorded, the comparison of compared jobs.
        const QString summary = html.section(QLatin1String("id=\"summary\""), 1, 1)
                                    .section(QLatin1String("</section>"), 0, 0);
        QCOMPARE(summary.count(QLatin1String("<tr>")), 11);
        QVERIFY(summary.contains(QLatin1String("<th class=\"num\">1 % low</th>")));
        QVERIFY(summary.contains(QLatin1String("<th class=\"num\">0.1 % low</th>")));
        QVERIFY(summary.contains(QLatin1String(">slower</span>")));
        QVERIFY(summary.contains(QLatin1String("The game ended without writing a result")));
        // A job is named by its settings; the queue's description is the link's title.
        const ReportJob &first = data.jobs.first();
        QCOMPARE(first.settings,
                 QStringLiteral("All Low, 1920 x 1080, no AA, DX 10, harbor/benchmark_gpu, 3 runs"));
        QVERIFY(summary.contains(QStringLiteral("title=\"%1\">%2</a>")
                                     .arg(htmlEscaped(first.description), first.settings)));

        // The chart: a bar per finished job, grouped by game and timedemo.
        const QString chart = html.section(QLatin1String("id=\"chart\""), 1, 1)
                                  .section(QLatin1String("</section>"), 0, 0);
        QCOMPARE(chart.count(QLatin1String("<svg class=\"bar\"")), 9);
        QCOMPARE(chart.count(QLatin1String("<div class=\"group\">")), 6);

        // A frame-time plot per run of each finished job, with its two lows.
        const QString jobs = html.section(QLatin1String("id=\"jobs\""), 1, 1)
                                 .section(QLatin1String("</section>"), 0, 0);
        QCOMPARE(jobs.count(QLatin1String("<svg class=\"plot\"")), 27);
        // Each low's line and its swatch in the legend.
        QCOMPARE(jobs.count(QLatin1String("class=\"low low1\"")), 2 * 27);
        QCOMPARE(jobs.count(QLatin1String("class=\"low low2\"")), 2 * 27);

        // The queue file: shown, and its download is the same bytes, which load the jobs.
        static const QRegularExpression link(
            QStringLiteral("download=\"quillmark-queue.json\" href=\"data:application/json;"
                           "base64,([A-Za-z0-9+/=]+)\""));
        const QRegularExpressionMatch match = link.match(html);
        QVERIFY(match.hasMatch());
        const QByteArray queue = QByteArray::fromBase64(match.captured(1).toLatin1());
        QCOMPARE(queue, data.queueFile);
        const QueueFile parsed = parseQueueFile(queue, QStringLiteral("report"));
        QVERIFY2(parsed.errors.isEmpty(), qPrintable(parsed.errors.join('\n')));
        QCOMPARE(parsed.jobs.size(), 10);
        QVERIFY(html.contains(htmlEscaped(QString::fromUtf8(queue))));
    }

    // Captures read back stand beside the jobs: what each file is, its runs' lows by every
    // definition and their plots; one that cannot be read says where and why.
    void capturesShowBesideTheJobs()
    {
        JobQueue model;
        reportfixture::fill(model, 2, 1, 300);
        ReportData data = reportOfQueue(model, {});
        QList<double> frames(500, 20.0);
        frames[100] = 60;
        data.captures = {reportCapture(QStringLiteral("<game>_2027.csv"),
                                       parseFrameCapture(mangoHudLog(frames, MangoHudSystem()))),
                         reportCapture(QStringLiteral("notes.csv"),
                                       parseFrameCapture("Level loaded\n"))};
        const QString html = QString::fromUtf8(htmlReport(data));
        QVERIFY(sectionOrderOf(html).endsWith(QLatin1String("jobs captures again")));
        const QString captures = html.section(QLatin1String("id=\"captures\""), 1, 1)
                                     .section(QLatin1String("</section>"), 0, 0);
        QVERIFY(captures.contains(QLatin1String("<h3>&lt;game&gt;_2027.csv</h3>")));
        QVERIFY(captures.contains(QLatin1String("<p>MangoHud 0.8.2 or later</p>")));
        for (const char *name : {"1 % low", "1 % low average (CapFrameX)", "1 % low (MangoHud)",
                                 "1 % low (FlightlessSomething)", "P1 (CapFrameX)"})
            QVERIFY2(captures.contains(QStringLiteral("<th class=\"num\">%1</th>")
                                           .arg(QLatin1String(name))),
                     name);
        QCOMPARE(captures.count(QLatin1String("<svg class=\"plot\"")), 1);
        QVERIFY(captures.contains(QLatin1String("Not read: line 1: not a MangoHud log")));
    }

    // Without frame times there are no low columns and no plots; without jobs it still says so.
    void withoutFrameTimesOrJobs()
    {
        JobQueue model;
        reportfixture::fill(model, 3, 2, 600);
        for (int row = 0; row < 3; ++row)
            model.change(row, [](QueuedJob &job) { job.frameTimes = RecordedFrameTimes(); });
        QString html = QString::fromUtf8(htmlReport(reportOfQueue(model, {})));
        QVERIFY(!html.contains(QLatin1String("% low")));
        QVERIFY(!html.contains(QLatin1String("class=\"plot\"")));
        QVERIFY(!html.contains(QLatin1String("id=\"failed\"")));
        QCOMPARE(html.count(QLatin1String("<svg class=\"bar\"")), 3);

        model.clear();
        html = QString::fromUtf8(htmlReport(reportOfQueue(model, {})));
        QVERIFY(html.contains(QLatin1String("No job has frame rates.")));
        QVERIFY(html.contains(QLatin1String("No game was started.")));
    }

    // Each game's launch profile: the launcher in front of the game, the Proton or Wine build
    // it names, and the names of its environment lines, never their values.
    void launchProfilesShowWithoutTheirValues()
    {
        JobQueue model;
        reportfixture::fill(model, 2, 1, 200);
        const LaunchProfile proton =
            protonProfile(QStringLiteral("/s/steamapps/common/Proton 9.0/proton"),
                          QStringLiteral("/secret/compatdata/17300"), QStringLiteral("/s"),
                          QStringLiteral("17300"));
        const ReportData data = reportOfQueue(model, {QString(), {}, {proton, proton}});
        QVERIFY(!data.launches.isEmpty());
        const ReportLaunch &launch = data.launches.first();
        QCOMPARE(launch.launcher, proton.command);
        QCOMPARE(launch.wineVersion, QStringLiteral("Proton 9.0"));
        QVERIFY(launch.environmentNames.contains(QStringLiteral("STEAM_COMPAT_DATA_PATH")));
        const QString html = QString::fromUtf8(htmlReport(data));
        QVERIFY(html.contains(QLatin1String("Proton 9.0")));
        QVERIFY(!html.contains(QLatin1String("/secret/compatdata")));
    }

    // What the fill takes from the table: runs, their frame times and lows, the comparison,
    // the failed job's reason.
    void readsTheQueueTable()
    {
        JobQueue model;
        reportfixture::fill(model, 10, 3, 600);
        const ReportData data =
            reportOfQueue(model, {QStringLiteral("gamemoderun"), {QStringLiteral("A")}, {}});
        QCOMPARE(data.jobs.size(), 10);
        const ReportJob &first = data.jobs.first();
        QCOMPARE(first.status, StatusFinished);
        QCOMPARE(first.runs.size(), 3);
        QCOMPARE(first.runs.at(2).label, QStringLiteral("Run 3"));
        QCOMPARE(first.runs.at(0).frameTimesMs.size(), 599);
        QCOMPARE(first.runs.at(0).frameTimesMs.at(300), 80.0);
        // "1 % low", "0.1 % low", "1 % low average", "0.1 % low average", and CapFrameX's low
        // average beside Quillmark's.
        const QList<ReportFigure> &lows = first.runs.at(0).lows;
        QCOMPARE(lows.size(), 5);
        QCOMPARE(lows.at(4).name, QStringLiteral("1 % low average (CapFrameX)"));
        QVERIFY(lows.at(4).fps.has_value() && lows.at(4).lowConfidence);
        QCOMPARE(lows.at(2).name, QStringLiteral("1 % low average"));
        QVERIFY(lows.at(0).fps.has_value());
        QVERIFY(lows.at(0).lowConfidence); // 599 frame times: a tail of five
        QVERIFY(lows.at(2).fps.has_value());
        QVERIFY(!lows.at(1).fps.has_value()); // too few for the 0.1 % figures
        QVERIFY(!lows.at(3).fps.has_value());
        QCOMPARE(first.fps.size(), 3);
        QVERIFY(first.comparison.valid);
        QVERIFY(!data.jobs.at(1).comparison.valid);
        QCOMPARE(data.jobs.at(9).status, StatusFailed);
        QCOMPARE(data.jobs.at(9).reason, QStringLiteral("The game ended without writing a result"));
        QVERIFY(data.jobs.at(9).runs.isEmpty());
        // One launch set-up per game of the queue.
        QCOMPARE(data.launches.size(), 3);
        QCOMPARE(data.launches.at(0).launcher, QStringLiteral("gamemoderun"));
        QCOMPARE(data.launches.at(0).environmentNames, QStringList{QStringLiteral("A")});

        // Each ended job's time, and the run's from the first start to the last end; a job
        // that has not run has none.
        const QDateTime start(QDate(2026, 12, 17), QTime(20, 0), QTimeZone(3600));
        model.change(0, [&](QueuedJob &job) {
            job.startedAt = start;
            job.endedAt = start.addSecs(150);
        });
        model.change(9, [&](QueuedJob &job) {
            job.startedAt = start.addSecs(3000);
            job.endedAt = start.addSecs(3660);
        });
        model.change(5, [](QueuedJob &job) { job.job.status = StatusQueued; });
        const ReportData timed = reportOfQueue(model, {});
        QCOMPARE(timed.jobs.at(0).durationMs, std::optional<qint64>(150000));
        QCOMPARE(timed.jobs.at(9).durationMs, std::optional<qint64>(660000));
        QCOMPARE(timed.jobs.at(5).durationMs, std::nullopt);
        QCOMPARE(timed.runTimeMs, std::optional<qint64>(3660000));
        const QString html = htmlReport(timed);
        QVERIFY(html.contains(QLatin1String("<dt>Run time</dt><dd>1 h 1 min</dd>")));
        QVERIFY(html.contains(QLatin1String("<td class=\"num\">3 min</td>")));
    }
};

QUILLMARK_TEST_MAIN(TestHtmlReport)
#include "test_htmlreport.moc"
