#include "report/htmlreport.h"

#include "results/resultverdict.h"

#include "report/htmltext.h"
#include "report/reportcharts.h"
#include "report/reportstyle.h"
#include "results/historyrecord.h"
#include "results/runstats.h"
#include "run/timeleft.h"

#include <QLocale>
#include <algorithm>

namespace {

QString esc(const QString &text)
{
    return htmlEscaped(text);
}

QString orDash(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("–") : esc(text);
}

// A low's figure; a low-confidence one with that note under it, on a line that may wrap, so
// that the column stays as narrow as its figures.
QString lowText(const ReportFigure *low)
{
    if (!low || !low->fps)
        return QStringLiteral("–");
    return low->lowConfidence ? formatFps(*low->fps) +
                                    QStringLiteral("<span class=\"aside\">(low confidence)</span>")
                              : formatFps(*low->fps);
}

// What a job is called: the summary of its settings, else the queue's description.
QString jobName(const ReportJob &job)
{
    return job.settings.isEmpty() ? job.description : job.settings;
}

// A link to the job's section, named by its settings, with the queue's description as its title.
QString jobLink(const ReportJob &job, const QString &anchor)
{
    return QStringLiteral("<a href=\"#") + anchor + QStringLiteral("\" title=\"") +
           esc(job.description) + QStringLiteral("\">") + esc(jobName(job)) +
           QStringLiteral("</a>");
}

// The names of the lows any job has, in their first order: the table's low columns.
QStringList lowNames(const QList<ReportJob> &jobs)
{
    QStringList names;
    for (const ReportJob &job : jobs) {
        for (const ReportFigure &low : job.lows) {
            if (!names.contains(low.name))
                names << low.name;
        }
    }
    return names;
}

const ReportFigure *lowNamed(const QList<ReportFigure> &lows, const QString &name)
{
    for (const ReportFigure &low : lows) {
        if (low.name == name)
            return &low;
    }
    return nullptr;
}

QString jobAnchor(qsizetype index)
{
    return QStringLiteral("job-%1").arg(index + 1);
}

QString fact(const QString &name, const QString &value)
{
    return QStringLiteral("<dt>") + name + QStringLiteral("</dt><dd>") + orDash(value) +
           QStringLiteral("</dd>");
}

QString titleSection(const ReportData &data)
{
    const MachineFacts &m = data.machine;
    const QString date = QLocale::c().toString(data.createdAt, QStringLiteral("yyyy-MM-dd HH:mm"));
    QString os = m.os;
    if (!m.kernel.isEmpty())
        os += (os.isEmpty() ? QString() : QStringLiteral(", ")) + m.kernel;
    // The line under the title: the date and what of the machine is known.
    QStringList line{date};
    for (const QString &part : {m.cpu, m.graphics}) {
        if (!part.trimmed().isEmpty())
            line << part;
    }
    QString html = QStringLiteral("<header><h1>Quillmark report</h1><p class=\"muted\">") +
                   esc(line.join(QStringLiteral(" · "))) + QStringLiteral("</p>");
    html += QStringLiteral("<dl class=\"facts\">");
    html += fact(QStringLiteral("Date"), isoTimeWithOffset(data.createdAt));
    html += fact(QStringLiteral("CPU"), m.cpu);
    html += fact(QStringLiteral("Graphics adapter"), m.graphics);
    html += fact(QStringLiteral("Graphics driver"), m.graphicsDriver);
    html += fact(QStringLiteral("Memory"),
                 m.memory.isEmpty() ? QString() : m.memory + QStringLiteral(" MiB"));
    html += fact(QStringLiteral("Operating system"), os);
    html += fact(QStringLiteral("Quillmark"), data.programVersion);
    if (data.runTimeMs)
        html += fact(QStringLiteral("Run time"), durationText(*data.runTimeMs));
    return html + QStringLiteral("</dl></header>");
}

QString launchSection(const ReportData &data)
{
    QString html = QStringLiteral("<section id=\"launch\"><h2>How the games were started</h2>");
    if (data.launches.isEmpty())
        return html + QStringLiteral("<p class=\"muted\">No game was started.</p></section>");
    html += QStringLiteral("<div class=\"scroll\"><table><thead><tr><th>Games</th><th>Launcher"
                           "</th><th>Wine or Proton build</th><th>DXVK and VKD3D</th>"
                           "<th>Environment (names only)</th></tr></thead><tbody>");
    for (const ReportLaunch &launch : data.launches) {
        html +=
            QStringLiteral("<tr><td>") + orDash(launch.games) + QStringLiteral("</td><td>") +
            (launch.launcher.trimmed().isEmpty()
                 ? QStringLiteral("the game directly")
                 : QStringLiteral("<code>") + esc(launch.launcher) + QStringLiteral("</code>")) +
            QStringLiteral("</td><td>") +
            (launch.wineVersion.isEmpty() ? QStringLiteral("none") : esc(launch.wineVersion)) +
            QStringLiteral("</td><td>") +
            (launch.layers.isEmpty() ? QStringLiteral("none")
                                     : esc(launch.layers.join(QStringLiteral(", ")))) +
            QStringLiteral("</td><td>") +
            (launch.environmentNames.isEmpty()
                 ? QStringLiteral("none")
                 : esc(launch.environmentNames.join(QStringLiteral(", ")))) +
            QStringLiteral("</td></tr>");
    }
    return html + QStringLiteral("</tbody></table></div></section>");
}

QString cell(const QString &html, bool number = false)
{
    return (number ? QStringLiteral("<td class=\"num\">") : QStringLiteral("<td>")) + html +
           QStringLiteral("</td>");
}

QString summarySection(const ReportData &data)
{
    const QStringList lows = lowNames(data.jobs);
    QString html = QStringLiteral("<section id=\"summary\"><h2>Summary</h2><div class=\"scroll\">"
                                  "<table class=\"summary\"><thead><tr><th>Job</th>"
                                  "<th class=\"num\">Mean FPS</th><th class=\"num\">Runs</th>"
                                  "<th class=\"num\">Time</th>");
    for (const QString &name : lows)
        html += QStringLiteral("<th class=\"num\">") + esc(name) + QStringLiteral("</th>");
    html += QStringLiteral("<th class=\"num\">Before FPS</th><th class=\"num\">Change</th>"
                           "<th>Verdict</th><th>Status and reason</th><th>Result verdict</th>"
                           "</tr></thead><tbody>");
    for (qsizetype i = 0; i < data.jobs.size(); ++i) {
        const ReportJob &job = data.jobs.at(i);
        const RunStats stats = runStats(job.fps);
        html += QStringLiteral("<tr><td class=\"desc\">") + jobLink(job, jobAnchor(i)) +
                QStringLiteral("</td>");
        html += cell(stats.count > 0 ? formatFps(stats.mean) : QStringLiteral("–"), true);
        html +=
            cell(job.runs.isEmpty() ? QStringLiteral("–") : QString::number(job.runs.size()), true);
        html +=
            cell(job.durationMs ? esc(durationText(*job.durationMs)) : QStringLiteral("–"), true);
        for (const QString &name : lows)
            html += cell(lowText(lowNamed(job.lows, name)), true);
        const Comparison &c = job.comparison;
        html += cell(c.valid ? beforeText(c) : QStringLiteral("–"), true);
        html += cell(c.valid ? changeText(c) : QStringLiteral("–"), true);
        QString verdict = QStringLiteral("–");
        if (c.valid) {
            const QString name = c.verdict == Verdict::Faster   ? QStringLiteral("faster")
                                 : c.verdict == Verdict::Slower ? QStringLiteral("slower")
                                                                : QStringLiteral("same");
            verdict = QStringLiteral("<span class=\"") + name + QStringLiteral("\">") +
                      esc(verdictText(c.verdict)) + QStringLiteral("</span>");
        }
        // The reason (or the note of its end) under the status, in the same column.
        const QString reason = job.reason.isEmpty() ? job.finishNote : job.reason;
        html += cell(verdict) + QStringLiteral("<td class=\"reason\">") +
                esc(statusText(job.status)) +
                (reason.isEmpty() ? QString()
                                  : QStringLiteral("<span class=\"aside\">") + esc(reason) +
                                        QStringLiteral("</span>")) +
                QStringLiteral("</td>");
        html += job.verdict ? QStringLiteral("<td title=\"") + esc(job.verdict->reason) +
                                  QStringLiteral("\">") + esc(verdictCell(*job.verdict)) +
                                  QStringLiteral("</td>")
                            : cell(QStringLiteral("–"));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table></div></section>");
}

// The scale's labels under a group of bars: 0, a quarter ... the top.
QString scaleAxis(double top)
{
    QString html = QStringLiteral("<div class=\"axis\" aria-hidden=\"true\">");
    for (int quarter = 0; quarter <= 4; ++quarter) {
        html += QStringLiteral("<span style=\"left:%1%\">%2%3</span>")
                    .arg(quarter * 25)
                    .arg(QLocale::c().toString(top * quarter / 4, 'g', 6),
                         quarter == 4 ? QStringLiteral(" FPS") : QString());
    }
    return html + QStringLiteral("</div>");
}

QString chartSection(const ReportData &data)
{
    // Groups of finished jobs with frame rates, by game and timedemo, in first order.
    QList<QPair<QString, QList<qsizetype>>> groups;
    for (qsizetype i = 0; i < data.jobs.size(); ++i) {
        const ReportJob &job = data.jobs.at(i);
        if (job.fps.isEmpty())
            continue;
        const QString key = job.game + QStringLiteral(" · ") + job.timedemo;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&key](const auto &g) { return g.first == key; });
        if (group == groups.end())
            groups.append({key, {i}});
        else
            group->second << i;
    }
    QString html = QStringLiteral("<section id=\"chart\"><h2>Mean frame rates</h2>");
    if (groups.isEmpty())
        return html + QStringLiteral("<p class=\"muted\">No job has frame rates.</p></section>");
    html += QStringLiteral("<p class=\"muted\">Each bar is a job's mean; the line across it "
                           "reaches from its slowest to its fastest run.</p>");
    for (const auto &group : std::as_const(groups)) {
        double fastest = 0;
        for (qsizetype i : group.second)
            fastest = std::max(fastest, runStats(data.jobs.at(i).fps).maximum);
        const double top = niceCeiling(fastest);
        html += QStringLiteral("<div class=\"group\"><h3>") + esc(group.first) +
                QStringLiteral("</h3>");
        for (qsizetype i : group.second) {
            const ReportJob &job = data.jobs.at(i);
            const RunStats stats = runStats(job.fps);
            const QString spread =
                stats.count > 1 ? QStringLiteral(" (%1 – %2)")
                                      .arg(formatFps(stats.minimum), formatFps(stats.maximum))
                                : QString();
            html += QStringLiteral("<div class=\"barrow\"><div class=\"barlabel\" title=\"") +
                    esc(job.description) + QStringLiteral("\">") + esc(jobName(job)) +
                    QStringLiteral(" <span class=\"num\">") + formatFps(stats.mean) +
                    QStringLiteral(" FPS</span>") + spread + QStringLiteral("</div>") +
                    meanBarSvg(stats.mean, stats.minimum, stats.maximum, top,
                               jobName(job) + QStringLiteral(": ") + formatFps(stats.mean) +
                                   QStringLiteral(" FPS") + spread) +
                    QStringLiteral("</div>");
        }
        html += scaleAxis(top) + QStringLiteral("</div>");
    }
    return html + QStringLiteral("</section>");
}

// The settings run with two or more launch variants: per setting a table of the variants and
// a group of bars, the fastest named.
QString variantsSection(const ReportData &data)
{
    if (data.variants.isEmpty())
        return QString();
    QString html = QStringLiteral("<section id=\"variants\"><h2>Launch variants</h2><p "
                                  "class=\"muted\">The same settings started in other ways, each "
                                  "variant over all its rounds, against the first.</p>");
    for (const VariantGroup &group : data.variants) {
        html += QStringLiteral("<div class=\"group\"><h3>") + esc(group.settings) +
                QStringLiteral("</h3><div class=\"scroll\"><table class=\"summary\"><thead><tr>"
                               "<th>Starts with</th><th class=\"num\">Mean FPS</th>"
                               "<th class=\"num\">Spread</th><th class=\"num\">Runs</th>"
                               "<th class=\"num\">Change</th><th>Verdict</th></tr></thead><tbody>");
        double fastest = 0;
        const VariantResult *best = nullptr;
        for (const VariantResult &result : group.variants) {
            const bool first = &result == &group.variants.first();
            const bool ran = !result.frameRates.isEmpty();
            const Comparison &c = result.againstFirst;
            html += QStringLiteral("<tr>") + cell(esc(variantName(result.variant))) +
                    cell(ran ? formatFps(result.mean) : QStringLiteral("–"), true) +
                    cell(ran ? QString::number(result.spreadPercent, 'f', 1) + QStringLiteral(" %")
                             : QStringLiteral("–"),
                         true) +
                    cell(QString::number(result.frameRates.size()), true) +
                    cell(c.valid ? changeText(c) : QStringLiteral("–"), true) +
                    cell(first     ? QStringLiteral("first variant")
                         : c.valid ? esc(verdictText(c.verdict))
                                   : QStringLiteral("–")) +
                    QStringLiteral("</tr>");
            const RunStats stats = runStats(result.frameRates);
            fastest = std::max(fastest, stats.maximum);
            if (result.fastest)
                best = &result;
        }
        html += QStringLiteral("</tbody></table></div>");
        const double top = niceCeiling(fastest);
        for (const VariantResult &result : group.variants) {
            const RunStats stats = runStats(result.frameRates);
            if (stats.count == 0)
                continue;
            const QString label = variantName(result.variant) + QStringLiteral(": ") +
                                  formatFps(stats.mean) + QStringLiteral(" FPS");
            html += QStringLiteral("<div class=\"barrow\"><div class=\"barlabel\">") + esc(label) +
                    QStringLiteral("</div>") +
                    meanBarSvg(stats.mean, stats.minimum, stats.maximum, top, label) +
                    QStringLiteral("</div>");
        }
        if (fastest > 0)
            html += scaleAxis(top);
        if (best)
            html += QStringLiteral("<p>Fastest: <strong>") + esc(variantName(best->variant)) +
                    QStringLiteral("</strong></p>");
        html += QStringLiteral("</div>");
    }
    return html + QStringLiteral("</section>");
}

QString runsTable(const ReportJob &job)
{
    QStringList lows;
    for (const ReportRun &run : job.runs) {
        for (const ReportFigure &low : run.lows) {
            if (!lows.contains(low.name))
                lows << low.name;
        }
    }
    QString html = QStringLiteral("<div class=\"scroll\"><table><thead><tr><th>Run</th>"
                                  "<th class=\"num\">FPS</th><th class=\"num\">Play time</th>");
    for (const QString &name : std::as_const(lows))
        html += QStringLiteral("<th class=\"num\">") + esc(name) + QStringLiteral("</th>");
    const bool sensors = std::any_of(job.runs.cbegin(), job.runs.cend(),
                                     [](const ReportRun &run) { return !run.sensors.isEmpty(); });
    if (sensors)
        html += QStringLiteral("<th>Sensors (means)</th>");
    html += QStringLiteral("</tr></thead><tbody>");
    for (const ReportRun &run : job.runs) {
        html += QStringLiteral("<tr><td class=\"label\">") + esc(run.label) +
                QStringLiteral("</td>") + cell(orDash(run.fps), true) +
                cell(orDash(run.playTime), true);
        for (const QString &name : std::as_const(lows))
            html += cell(lowText(lowNamed(run.lows, name)), true);
        // The reason of a throttled run under its figures, as text: it names sysfs labels.
        if (sensors)
            html += cell(orDash(run.sensors) +
                         (run.throttleReason.isEmpty()
                              ? QString()
                              : QStringLiteral("<br><span class=\"muted\">") +
                                    esc(run.throttleReason) + QStringLiteral("</span>")));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table></div>");
}

// A run's clock and temperature plot with a caption naming both sensors.
QString sensorFigure(const QString &description, const ReportRun &run)
{
    QStringList named;
    if (!run.clock.points.isEmpty())
        named << esc(run.clock.label) + QStringLiteral(" in ") + esc(run.clock.unit);
    if (!run.temperature.points.isEmpty())
        named << QStringLiteral("<span class=\"second\">") + esc(run.temperature.label) +
                     QStringLiteral(" in ") + esc(run.temperature.unit) +
                     (run.temperature.limit ? QStringLiteral(", its limit dashed") : QString()) +
                     QStringLiteral("</span>");
    const QString title =
        description + QStringLiteral(", ") + run.label + QStringLiteral(": clock and temperature");
    return QStringLiteral("<figure>") + sensorPlotSvg(run.clock, run.temperature, title) +
           QStringLiteral("<figcaption>") + esc(run.label) + QStringLiteral(": ") +
           named.join(QStringLiteral(", ")) + QStringLiteral("</figcaption></figure>");
}

// The lows a frame-time plot draws: Quillmark's 1 % and 0.1 % lows and their averages, the
// first of a run's figures; the others are in its table.
constexpr qsizetype PlottedLows = 4;

// The frame-time and sensor plots of a job's runs; empty without either.
QString runPlots(const ReportJob &job)
{
    QString plots;
    for (const ReportRun &run : job.runs) {
        if (!run.frameTimesMs.isEmpty()) {
            const QString title =
                jobName(job) + QStringLiteral(", ") + run.label + QStringLiteral(": frame times");
            plots += QStringLiteral("<figure>") +
                     frameTimePlotSvg(run.frameTimesMs, run.lows.mid(0, PlottedLows), title) +
                     QStringLiteral("<figcaption>") + esc(run.label) +
                     QStringLiteral(": frame times in ms") + QStringLiteral("</figcaption></figure>");
        }
        if (!run.clock.points.isEmpty() || !run.temperature.points.isEmpty())
            plots += sensorFigure(jobName(job), run);
    }
    return plots.isEmpty() ? QString()
                           : QStringLiteral("<div class=\"plots\">") + plots +
                                 QStringLiteral("</div>");
}

// Captures made elsewhere, read back: each with what it is, its runs' figures and plots.
QString capturesSection(const ReportData &data)
{
    if (data.captures.isEmpty())
        return {};
    QString html = QStringLiteral("<section id=\"captures\"><h2>Frame-time captures</h2>");
    for (const ReportJob &capture : data.captures) {
        html += QStringLiteral("<article><h3>") + esc(capture.description) +
                QStringLiteral("</h3>");
        if (capture.runs.isEmpty()) {
            html += QStringLiteral("<p class=\"muted\">Not read") +
                    QStringLiteral(": ") + esc(capture.reason) + QStringLiteral("</p></article>");
            continue;
        }
        html += QStringLiteral("<p>") + esc(capture.game) + QStringLiteral("</p>") +
                runsTable(capture) + runPlots(capture) + QStringLiteral("</article>");
    }
    return html + QStringLiteral("</section>");
}

QString jobsSection(const ReportData &data)
{
    QString html = QStringLiteral("<section id=\"jobs\"><h2>Jobs</h2>");
    for (qsizetype i = 0; i < data.jobs.size(); ++i) {
        const ReportJob &job = data.jobs.at(i);
        html += QStringLiteral("<article id=\"") + jobAnchor(i) +
                QStringLiteral("\"><h3 title=\"") + esc(job.description) + QStringLiteral("\">") +
                esc(jobName(job)) + QStringLiteral("</h3>");
        if (job.runs.isEmpty()) {
            html += QStringLiteral("<p class=\"muted\">") + esc(statusText(job.status)) +
                    (job.reason.isEmpty() ? QString() : QStringLiteral(": ") + esc(job.reason)) +
                    QStringLiteral("</p></article>");
            continue;
        }
        html += runsTable(job);
        if (!job.frameTimesNote.isEmpty())
            html += QStringLiteral("<p class=\"note\">") + esc(job.frameTimesNote) +
                    QStringLiteral("</p>");
        html += runPlots(job) + QStringLiteral("</article>");
    }
    return html + QStringLiteral("</section>");
}

QString failedSection(const ReportData &data)
{
    QString items;
    for (qsizetype i = 0; i < data.jobs.size(); ++i) {
        const ReportJob &job = data.jobs.at(i);
        if (job.status != StatusFailed)
            continue;
        items += QStringLiteral("<li>") + jobLink(job, jobAnchor(i)) + QStringLiteral(": ") +
                 orDash(job.reason) + QStringLiteral("</li>");
    }
    if (items.isEmpty())
        return {};
    return QStringLiteral("<section id=\"failed\"><h2>Failed jobs</h2><ul>") + items +
           QStringLiteral("</ul></section>");
}

QString queueSection(const ReportData &data)
{
    return QStringLiteral("<section id=\"again\"><h2>Run the same jobs again</h2><p>Save this "
                          "queue file and run it with <code>quillmark-batch FILE</code>, or load "
                          "it with \"Load queue...\" in Quillmark's queue table. ") +
           QStringLiteral("<a class=\"download\" download=\"") +
           QLatin1String(ReportQueueFileName) +
           QStringLiteral("\" href=\"data:application/json;base64,") +
           QString::fromLatin1(data.queueFile.toBase64()) +
           QStringLiteral("\">Download the queue file</a></p><pre class=\"queue\">") +
           esc(QString::fromUtf8(data.queueFile)) + QStringLiteral("</pre></section>");
}

} // namespace

QByteArray htmlReport(const ReportData &data)
{
    const QString title =
        QStringLiteral("Quillmark report, ") +
        QLocale::c().toString(data.createdAt, QStringLiteral("yyyy-MM-dd HH:mm")) +
        (data.machine.cpu.isEmpty() ? QString() : QStringLiteral(", ") + data.machine.cpu);
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8"
                                  "\"><meta name=\"viewport\" content=\"width=device-width, "
                                  "initial-scale=1\"><meta name=\"color-scheme\" content=\"light "
                                  "dark\"><title>") +
                   esc(title) + QStringLiteral("</title><style>") + reportStyle() +
                   QStringLiteral("</style></head><body><main>");
    html += titleSection(data) + launchSection(data) + summarySection(data) + chartSection(data) +
            variantsSection(data) + jobsSection(data) + capturesSection(data) + failedSection(data) +
            queueSection(data);
    html += QStringLiteral("<footer>Written by Quillmark ") + esc(data.programVersion) +
            QStringLiteral(".</footer></main></body></html>\n");
    return html.toUtf8();
}
