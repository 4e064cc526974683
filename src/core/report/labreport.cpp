#include "report/labreport.h"

#include "report/htmltext.h"
#include "results/baseline.h"
#include "results/foreignhistory.h"
#include "results/historycolumns.h"
#include "results/historyreader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// At most this many records of one file are named for figures that cannot be used; the
// rest are counted.
constexpr int MostNamedRecords = 10;
constexpr qint64 DaySeconds = 24 * 3600;

// The columns a record's machine, settings and figures come from.
struct Columns
{
    explicit Columns(const HistoryTable &table)
        : endedAt(table.column(historycolumn::endedAt)),
          status(table.column(historycolumn::status)), game(table.column(QStringLiteral("game"))),
          description(table.column(QStringLiteral("description"))),
          mean(table.column(QStringLiteral("fps_mean"))),
          minimum(table.column(QStringLiteral("fps_min"))),
          maximum(table.column(QStringLiteral("fps_max"))),
          deviation(table.column(QStringLiteral("fps_stddev"))),
          runFps(table.column(historycolumn::runFps)),
          meanRuns(table.column(historycolumn::meanRuns)),
          low1(table.column(historycolumn::low1Fps)),
          facts{table.column(historycolumn::cpu),
                table.column(historycolumn::graphics),
                table.column(historycolumn::graphicsDriver),
                table.column(QStringLiteral("memory_mib")),
                table.column(QStringLiteral("os")),
                table.column(QStringLiteral("kernel")),
                table.column(QStringLiteral("wine_version")),
                table.column(historycolumn::machineName)}
    {}
    int endedAt, status, game, description, mean, minimum, maximum, deviation, runFps, meanRuns,
        low1;
    int facts[8]; // in the order of LabMachine's facts
};

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The mean of a per-run field's values ("48.6;;47.9"), none when no run has one.
std::optional<double> meanOfRuns(const QString &field)
{
    double sum = 0;
    int count = 0;
    for (const QString &value : field.split(QLatin1Char(';'))) {
        if (const auto figure = number(value)) {
            sum += *figure;
            ++count;
        }
    }
    return count > 0 ? std::optional<double>(sum / count) : std::nullopt;
}

int runCount(const QString &meanRuns, const QString &runFps)
{
    const QString &runs = meanRuns.isEmpty() ? runFps : meanRuns;
    return runs.isEmpty() ? 0 : int(runs.count(QLatin1Char(';'))) + 1;
}

// A text as a key: a text too long to be shown whole is known by what is shown of it and a
// digest of the whole, so that a key stays small whatever a file holds.
QString keyOf(const QString &text)
{
    if (text.size() <= MostShownCharacters)
        return text;
    return text.left(MostShownCharacters) + QLatin1Char('\x1e') +
           QString::fromLatin1(
               QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A name as names are compared: compatibility forms folded, invisible formatting characters
// (direction controls, zero-width joiners) and controls dropped, case folded.
QString comparedName(const QString &name)
{
    QString kept;
    for (const QChar c : name.normalized(QString::NormalizationForm_KC)) {
        if (c.category() != QChar::Other_Format && c.category() != QChar::Other_Control)
            kept += c;
    }
    return kept.toCaseFolded().simplified();
}

class LabReportBuilder
{
public:
    void add(const LabHistory &history);
    void note(const QString &text) { report.notes << text; }
    LabReport take();

private:
    int machineOf(const HistoryTable &table, qsizetype record, const Columns &column,
                  const QString &source);
    int decodedMachineOf(const HistoryTable &table, qsizetype record, const Columns &column,
                         const QString &source);
    int settingsOf(const HistoryTable &table, qsizetype record, const Columns &column);
    void addResult(const HistoryTable &table, qsizetype record, const Columns &column, int machine,
                   qint64 endedSeconds);

    struct Found
    {
        QString game;
        QString description;
        QHash<int, LabResult> results;
    };

    LabReport report;
    QHash<QString, int> machines;            // by source and facts
    QHash<QByteArray, int> rawMachines;      // by the facts' bytes in the file being added
    QHash<QByteArray, int> rawSettings;      // by the game's and description's bytes
    QHash<QString, QList<int>> machineFacts; // by facts alone
    std::vector<qint64> newest;              // per machine
    QHash<QString, int> settingsIndex;       // by game and description
    std::vector<Found> settings;
};

int LabReportBuilder::machineOf(const HistoryTable &table, qsizetype record, const Columns &column,
                                const QString &source)
{
    // Most records of a file name the machine of the record before them: known by their
    // bytes, they are decoded once.
    QByteArray raw;
    for (const int at : column.facts) {
        raw += table.rawField(record, at);
        raw += '\x1f';
    }
    const auto seen = rawMachines.constFind(raw);
    if (seen != rawMachines.cend())
        return *seen;
    const int index = decodedMachineOf(table, record, column, source);
    rawMachines.insert(raw, index);
    return index;
}

int LabReportBuilder::decodedMachineOf(const HistoryTable &table, qsizetype record,
                                       const Columns &column, const QString &source)
{
    QString facts[8];
    QString factsKey;
    for (int i = 0; i < 8; ++i) {
        const QString field = table.field(record, column.facts[i]);
        facts[i] = labShownText(field);
        factsKey += keyOf(field) + QLatin1Char('\x1f');
    }
    const QString key = source + QLatin1Char('\x1d') + factsKey;
    const auto known = machines.constFind(key);
    if (known != machines.cend())
        return *known;
    const int index = int(report.machines.size());
    LabMachine machine{facts[0], facts[1], facts[2], facts[3], facts[4],  facts[5],
                       facts[6], facts[7], source,   {},       QString(), false};
    report.machines << machine;
    newest.push_back(std::numeric_limits<qint64>::min());
    machines.insert(key, index);
    machineFacts[factsKey] << index;
    return index;
}

int LabReportBuilder::settingsOf(const HistoryTable &table, qsizetype record, const Columns &column)
{
    const QByteArray raw = table.rawField(record, column.game).toByteArray() + '\n' +
                           table.rawField(record, column.description).toByteArray();
    const auto seen = rawSettings.constFind(raw);
    if (seen != rawSettings.cend())
        return *seen;
    const QString game = table.field(record, column.game);
    const QString description = table.field(record, column.description);
    const QString key = keyOf(game) + QLatin1Char('\n') + keyOf(description);
    auto at = settingsIndex.constFind(key);
    if (at == settingsIndex.cend()) {
        at = settingsIndex.insert(key, int(settings.size()));
        settings.push_back({labShownText(game), labShownText(description), {}});
    }
    rawSettings.insert(raw, *at);
    return *at;
}

void LabReportBuilder::addResult(const HistoryTable &table, qsizetype record, const Columns &column,
                                 int machine, qint64 endedSeconds)
{
    const auto field = [&](int at) { return table.field(record, at); };
    const int at = settingsOf(table, record, column);
    LabResult result;
    result.machine = machine;
    result.mean = number(field(column.mean)).value_or(0);
    result.minimum = number(field(column.minimum)).value_or(result.mean);
    result.maximum = number(field(column.maximum)).value_or(result.mean);
    result.spreadPercent = number(field(column.deviation)).value_or(0) / result.mean * 100;
    result.runs = runCount(field(column.meanRuns), field(column.runFps));
    result.low1 = meanOfRuns(field(column.low1));
    result.endedAt = labShownText(field(column.endedAt));
    result.endedSeconds = endedSeconds;
    QHash<int, LabResult> &results = settings[std::size_t(at)].results;
    const auto earlier = results.constFind(machine);
    // A later record of the same machine and settings replaces an earlier one.
    if (earlier == results.cend() || earlier->endedSeconds <= endedSeconds)
        results.insert(machine, result);
    if (endedSeconds > newest[std::size_t(machine)]) {
        newest[std::size_t(machine)] = endedSeconds;
        report.machines[machine].newestAt = result.endedAt;
    }
}

void LabReportBuilder::add(const LabHistory &history)
{
    const HistoryTable &table = *history.table;
    const Columns column(table);
    ++report.historiesRead;
    rawMachines.clear(); // a machine is its file's: bytes of another file name another
    // A record cannot have ended after now; a day is left for clocks set wrong.
    const qint64 latestAccepted = QDateTime::currentSecsSinceEpoch() + DaySeconds;
    int unusable = 0;
    for (qsizetype record = 0; record < table.size(); ++record) {
        if (recordStatus(table, record, column.status) != StatusFinished)
            continue;
        bool timeOk = false;
        const QString endedAt = table.field(record, column.endedAt);
        const qint64 endedSeconds = historyTimeSeconds(endedAt, &timeOk);
        QString problem = figureProblem(table, record, true);
        if (problem.isEmpty() && !timeOk)
            problem = QStringLiteral("ended_at \"%1\" is not a time").arg(labShownText(endedAt));
        else if (problem.isEmpty() && endedSeconds > latestAccepted)
            problem = QStringLiteral("ended_at %1 lies in the future").arg(labShownText(endedAt));
        if (!problem.isEmpty()) {
            if (++unusable <= MostNamedRecords) {
                int line = table.lineOf(record);
                if (history.firstUnreadLine > 0 && line >= history.firstUnreadLine)
                    line += history.unreadLines;
                note(QStringLiteral("%1: line %2: %3; the record was not used")
                         .arg(history.source)
                         .arg(line)
                         .arg(problem));
            }
            continue;
        }
        addResult(table, record, column, machineOf(table, record, column, history.source),
                  endedSeconds);
    }
    if (unusable > MostNamedRecords) {
        note(QStringLiteral("%1: %2 more records whose figures cannot be used were not used")
                 .arg(history.source)
                 .arg(unusable - MostNamedRecords));
    }
}

LabReport LabReportBuilder::take()
{
    // Records of two files that name the same machine: each is shown under its own file,
    // marked with the other.
    for (const QList<int> &same : std::as_const(machineFacts)) {
        for (const int machine : same) {
            QStringList others;
            for (const int other : same) {
                const QString &source = report.machines.at(other).source;
                if (source != report.machines.at(machine).source && !others.contains(source))
                    others << source;
            }
            report.machines[machine].sameAs = others;
        }
    }
    const qint64 newestOfAll =
        newest.empty() ? 0 : *std::max_element(newest.cbegin(), newest.cend());
    for (qsizetype i = 0; i < report.machines.size(); ++i)
        report.machines[i].stale = newestOfAll - newest[std::size_t(i)] > DaySeconds;

    QHash<QString, int> named;
    QStringList compared;
    for (const LabMachine &machine : std::as_const(report.machines)) {
        compared << comparedName(machine.name);
        if (!machine.name.isEmpty())
            ++named[compared.last()];
    }
    for (qsizetype i = 0; i < report.machines.size(); ++i) {
        const QString numbered = QStringLiteral("Machine %1").arg(i + 1);
        const QString &name = report.machines.at(i).name;
        report.names << (name.isEmpty() ? numbered
                         : named.value(compared.at(i)) == 1
                             ? name
                             : name + QStringLiteral(" (") + numbered + QLatin1Char(')'));
    }

    for (Found &found : settings) {
        LabSettings each{found.game, found.description, found.results.values()};
        std::sort(each.results.begin(), each.results.end(),
                  [](const LabResult &a, const LabResult &b) {
                      return a.mean != b.mean ? a.mean > b.mean : a.machine < b.machine;
                  });
        (each.results.size() > 1 ? report.compared : report.single) << each;
    }
    report.createdAt = QDateTime::currentDateTime();
    return std::move(report);
}

} // namespace

QString labShownText(const QString &text)
{
    if (text.size() <= MostShownCharacters)
        return directionControlsShown(text);
    return directionControlsShown(text.left(MostShownCharacters)) +
           QStringLiteral("... (cut: %1 characters)").arg(text.size());
}

QString labMachineName(const LabReport &report, int machine)
{
    if (machine >= 0 && machine < report.names.size())
        return report.names.at(machine);
    return QStringLiteral("Machine %1").arg(machine + 1);
}

QString labReportCounts(const LabReport &report)
{
    const auto counted = [](qsizetype count, const char *one, const char *many) -> QString {
        return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
    };
    QString text = counted(report.machines.size(), "machine", "machines") + QStringLiteral(", ") +
                   counted(report.compared.size(), "setting", "settings") +
                   QStringLiteral(" side by side");
    if (!report.single.isEmpty())
        text += QStringLiteral(", %1 on one machine only").arg(report.single.size());
    return text;
}

LabReport labReport(const QList<LabHistory> &histories)
{
    LabReportBuilder builder;
    for (const LabHistory &history : histories)
        builder.add(history);
    return builder.take();
}

LabReport labReportOfFiles(const QStringList &files)
{
    LabReportBuilder builder;
    // One file at a time: its bytes are let go before the next is read.
    for (const QString &file : files) {
        const ForeignHistory history = readForeignHistory(file, {QLatin1String("fps_mean")});
        if (!history.refusal.isEmpty()) {
            builder.note(history.refusal + QStringLiteral("; it was left out"));
            continue;
        }
        for (const QString &problem : history.problems)
            builder.note(history.path + QStringLiteral(": ") + problem);
        builder.add({history.path, &history.table, history.firstUnreadLine, history.unreadLines});
    }
    return builder.take();
}
