// The lab report's page: the machines, then each set of settings found on two machines or
// more with the machines side by side (the fastest as 100 %), then the settings found on one
// machine only.
#include "report/htmltext.h"
#include "report/labreport.h"
#include "report/reportcharts.h"
#include "report/reportstyle.h"
#include "results/runstats.h"

#include <QLocale>

namespace {

// For text the program makes itself, here formatted frame rates and the date. Text that comes from
// a history goes through outside() instead, which isolates its direction as well.
QString esc(const QString &text)
{
    return htmlEscaped(text);
}

// Text from a history, isolated from the text around it: a name with direction controls
// (U+202E) cannot turn the rest of its line around.
QString outside(const QString &text)
{
    // Escaping comes before the tags are added, so the result is finished HTML: escaping it a
    // second time would show the tags as text.
    return QStringLiteral("<bdi>") + htmlEscaped(text) + QStringLiteral("</bdi>");
}

// The same in SVG text, which has no element for it: first strong isolate ... pop isolate.
QString isolated(const QString &text)
{
    // The result is still plain text. meanBarSvg escapes the title it is given, so escaping here
    // too would show entities such as &amp; to the reader.
    return QChar(0x2068) + text + QChar(0x2069);
}

// When a machine's newest record ended ("2026-12-01 20:00"), marked when it is more than a
// day older than the newest record of the report: a machine whose run failed last night
// shows its older results, and says so.
QString newestCell(const LabMachine &machine)
{
    // An empty time means there is no record to date, so the cell gets a dash and no note about
    // age.
    if (machine.newestAt.isEmpty())
        return QStringLiteral("–");
    // The first 16 characters drop the seconds and whatever follows them: "2026-12-01T20:00:31"
    // becomes "2026-12-01 20:00". left() returns a copy, so the machine's own text keeps its T.
    QString html = outside(machine.newestAt.left(16).replace(QLatin1Char('T'), QLatin1Char(' ')));
    if (machine.stale)
        html += QStringLiteral("<br><span class=\"note\">more than a day older than the "
                               "newest record of the report</span>");
    return html;
}

QString historyCell(const LabMachine &machine)
{
    QString html = outside(machine.source);
    // Each name is isolated by itself before the join, so one name's direction cannot reach the
    // commas or its neighbours.
    if (!machine.sameAs.isEmpty()) {
        QStringList others;
        for (const QString &other : machine.sameAs)
            others << outside(other);
        html += QStringLiteral("<br><span class=\"note\">its records name the same machine as "
                               "those of ") +
                others.join(QStringLiteral(", ")) + QStringLiteral("</span>");
    }
    return html;
}

// Takes finished HTML and adds no escaping, because callers pass markup such as line breaks and
// notes. Text must go through esc(), outside() or orDash() first.
QString cell(const QString &html, bool numeric = false)
{
    return (numeric ? QStringLiteral("<td class=\"num\">") : QStringLiteral("<td>")) + html +
           QStringLiteral("</td>");
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("–") : outside(text);
}

QString percent(double value, bool sign = false)
{
    return (sign && value > 0 ? QStringLiteral("+") : QString()) +
           QLocale::c().toString(value, 'f', 1) + QStringLiteral(" %");
}

QString machinesSection(const LabReport &report)
{
    QString html = QStringLiteral(
        "<section id=\"machines\"><h2>Machines</h2><div class=\"scroll\"><table><thead><tr>"
        "<th>Machine</th><th>CPU</th><th>Graphics adapter</th><th>Graphics driver</th>"
        "<th class=\"num\">Memory</th><th>Operating system</th><th>Wine or Proton build</th>"
        "<th>Newest record</th><th>History</th></tr></thead><tbody>");
    for (int i = 0; i < report.machines.size(); ++i) {
        const LabMachine &machine = report.machines.at(i);
        // The loop's index is also the number by which a LabResult names its machine, so
        // labMachineName gives the same name here as in the later sections. System and kernel are
        // joined and trimmed before the test for empty, so that two empty fields end as a dash.
        html += QStringLiteral("<tr>") + cell(outside(labMachineName(report, i))) +
                cell(orDash(machine.cpu)) + cell(orDash(machine.graphics)) +
                cell(orDash(machine.graphicsDriver)) +
                cell(machine.memoryMib.isEmpty()
                         ? QStringLiteral("–")
                         : outside(machine.memoryMib) + QStringLiteral(" MiB"),
                     true) +
                cell(orDash(QString(machine.os + QLatin1Char(' ') + machine.kernel).trimmed())) +
                cell(orDash(machine.wineVersion)) +
                cell(newestCell(machine)) + cell(historyCell(machine)) + QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table></div></section>");
}

// Needs at least one result, and the fastest machine first: the first mean is the 100 % that the
// shares and differences are measured against. Rows and bars follow the order of the results.
QString comparedSettings(const LabReport &report, const LabSettings &settings)
{
    const double fastest = settings.results.first().mean;
    // The scale is taken from the fastest single run of any machine, not from the means, so that
    // the range lines fit as well. One top serves all bars of these settings, which makes their
    // lengths comparable: a highest run of 143 FPS gives a scale up to 200.
    double top = 0;
    for (const LabResult &result : settings.results)
        top = std::max(top, result.maximum);
    top = niceCeiling(top);
    QString html = QStringLiteral("<article><h3>") + outside(settings.description) +
                   QStringLiteral("</h3><div class=\"scroll\"><table><thead><tr><th>Machine</th>"
                                  "<th class=\"num\">Mean FPS</th><th class=\"num\">Runs</th>"
                                  "<th class=\"num\">Spread</th><th class=\"num\">1 % low</th>"
                                  "<th class=\"num\">Of the fastest</th><th class=\"num\">"
                                  "Difference</th></tr></thead><tbody>");
    QString bars;
    for (const LabResult &result : settings.results) {
        // With a fastest mean of 120 FPS, a machine at 90 gets a share of 75.0 % and a difference
        // of -25.0 %. A fastest mean of 0 gives 0 instead of a division by zero.
        const double share = fastest > 0 ? result.mean / fastest * 100 : 0;
        const LabMachine &machine = report.machines.at(result.machine);
        // The comparison with the fastest mean is exact, which holds for the first row because it
        // is the very same value; a machine that ties with it is called fastest too. A result
        // without a 1 % low shows a dash, so that it is not read as 0 FPS.
        html +=
            QStringLiteral("<tr>") +
            cell(outside(labMachineName(report, result.machine)) +
                 (machine.graphics.isEmpty()
                      ? QString()
                      : QStringLiteral("<br><span class=\"muted\">") + outside(machine.graphics) +
                            QStringLiteral("</span>"))) +
            cell(esc(formatFps(result.mean)), true) +
            cell(QStringLiteral("%1 (%2 – %3)")
                     .arg(result.runs)
                     .arg(esc(formatFps(result.minimum)), esc(formatFps(result.maximum))),
                 true) +
            cell(percent(result.spreadPercent), true) +
            cell(result.low1 ? esc(formatFps(*result.low1)) : QStringLiteral("–"), true) +
            cell(percent(share), true) +
            cell(result.mean == fastest ? QStringLiteral("fastest") : percent(share - 100, true),
                 true) +
            QStringLiteral("</tr>");
        // The bars are collected apart from the rows because they follow the closed table. The
        // name is isolated in two ways: by an element in the label, by control characters in the
        // picture's title.
        bars += QStringLiteral("<div class=\"barrow\"><div class=\"barlabel\">") +
                outside(labMachineName(report, result.machine)) + QStringLiteral(" <b>") +
                esc(formatFps(result.mean)) + QStringLiteral(" FPS</b></div>") +
                meanBarSvg(result.mean, result.minimum, result.maximum, top,
                           isolated(labMachineName(report, result.machine)) +
                               QStringLiteral(": ") + formatFps(result.mean) +
                               QStringLiteral(" FPS")) +
                QStringLiteral("</div>");
    }
    return html + QStringLiteral("</tbody></table></div>") + bars + QStringLiteral("</article>");
}

QString comparedSection(const LabReport &report)
{
    QString html = QStringLiteral("<section id=\"compared\"><h2>Side by side</h2>");
    // The section stays on the page with this sentence when nothing can be compared, whereas
    // singleSection leaves its whole section out.
    if (report.compared.isEmpty())
        html += QStringLiteral("<p class=\"muted\">No settings were run on more than one "
                               "machine.</p>");
    QString game;
    for (const LabSettings &settings : report.compared) {
        // A heading is written whenever the game differs from that of the entry before, so the
        // list has to come grouped by game: an order of A, B, A would give A two headings.
        if (settings.game != game) {
            game = settings.game;
            html += QStringLiteral("<h3 class=\"group\">") + outside(game) + QStringLiteral("</h3>");
        }
        html += comparedSettings(report, settings);
    }
    return html + QStringLiteral("</section>");
}

QString singleSection(const LabReport &report)
{
    if (report.single.isEmpty())
        return QString();
    QString html = QStringLiteral(
        "<section id=\"single\"><h2>On one machine only</h2><div class=\"scroll\"><table>"
        "<thead><tr><th>Settings</th><th>Machine</th><th class=\"num\">Mean FPS</th></tr>"
        "</thead><tbody>");
    for (const LabSettings &settings : report.single) {
        // Only the first result is read, so each entry here must have one.
        const LabResult &result = settings.results.first();
        html += QStringLiteral("<tr>") + cell(outside(settings.description)) +
                cell(outside(labMachineName(report, result.machine))) +
                cell(esc(formatFps(result.mean)), true) + QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table></div></section>");
}

} // namespace

QByteArray labReportHtml(const LabReport &report)
{
    // Formatted once, so that the page's title and the line under its heading show the same time.
    const QString when =
        QLocale::c().toString(report.createdAt, QStringLiteral("yyyy-MM-dd HH:mm"));
    // The style sheet is written into the page and the charts are inline SVG, so neither needs a
    // file beside the report.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8"
                                  "\"><meta name=\"viewport\" content=\"width=device-width, "
                                  "initial-scale=1\"><meta name=\"color-scheme\" content=\"light "
                                  "dark\"><title>Quillmark lab report, ") +
                   esc(when) + QStringLiteral("</title><style>") + reportStyle() +
                   QStringLiteral("</style></head><body><main><h1>Quillmark lab report</h1>"
                                  "<p class=\"muted\">") +
                   esc(when) + QStringLiteral(" · ") + labReportCounts(report) +
                   QStringLiteral("</p>");
    for (const QString &note : report.notes)
        html += QStringLiteral("<p class=\"note\">") + outside(note) + QStringLiteral("</p>");
    html += machinesSection(report) + comparedSection(report) + singleSection(report);
    // The version macro has to be a string literal: it is joined with its neighbours when the
    // program is compiled, not when the page is built.
    html += QStringLiteral("<footer>Written by Quillmark " QUILLMARK_VERSION
                           ".</footer></main></body></html>\n");
    // Must stay UTF-8, the encoding declared in the page's head; the dashes and the middle dot are
    // not ASCII.
    return html.toUtf8();
}
