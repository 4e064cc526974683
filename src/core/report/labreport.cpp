#include "report/labreport.h"

#include "results/historycolumns.h"
#include "results/historyreader.h"
#include "results/runstats.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <deque>

#include <algorithm>
#include <cmath>

namespace {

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
          low1(table.column(historycolumn::low1Fps)), cpu(table.column(historycolumn::cpu)),
          graphics(table.column(historycolumn::graphics)),
          driver(table.column(historycolumn::graphicsDriver)),
          memory(table.column(QStringLiteral("memory_mib"))),
          os(table.column(QStringLiteral("os"))), kernel(table.column(QStringLiteral("kernel"))),
          wine(table.column(QStringLiteral("wine_version"))),
          name(table.column(historycolumn::machineName))
    {}
    int endedAt, status, game, description, mean, minimum, maximum, deviation, runFps, meanRuns,
        low1, cpu, graphics, driver, memory, os, kernel, wine, name;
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

} // namespace

QString labMachineName(const LabReport &report, int machine)
{
    const QString numbered = QStringLiteral("Machine %1").arg(machine + 1);
    const QString &name = report.machines.at(machine).name;
    if (name.isEmpty())
        return numbered;
    const auto named =
        std::count_if(report.machines.cbegin(), report.machines.cend(),
                      [&name](const LabMachine &other) { return other.name == name; });
    return named == 1 ? name : name + QStringLiteral(" (") + numbered + QLatin1Char(')');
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
    LabReport report;
    report.createdAt = QDateTime::currentDateTime();
    // Per settings (game and description), per machine, the latest finished record.
    QList<QPair<QString, QString>> order;
    QHash<QString, QHash<int, LabResult>> found;
    for (const LabHistory &history : histories) {
        const HistoryTable &table = *history.table;
        const Columns column(table);
        for (qsizetype record = 0; record < table.size(); ++record) {
            const auto field = [&](int at) { return table.field(record, at); };
            const std::optional<double> mean = number(field(column.mean));
            if (field(column.status) != QLatin1String("Finished") || !mean)
                continue;
            const LabMachine machine{
                field(column.cpu),    field(column.graphics), field(column.driver),
                field(column.memory), field(column.os),       field(column.kernel),
                field(column.wine),   field(column.name),     {}};
            auto known = std::find(report.machines.begin(), report.machines.end(), machine);
            if (known == report.machines.end()) {
                report.machines << machine;
                known = report.machines.end() - 1;
            }
            if (!known->sources.contains(history.source))
                known->sources << history.source;
            const int index = int(known - report.machines.begin());

            const QString game = field(column.game);
            const QString description = field(column.description);
            const QString key = game + QLatin1Char('\n') + description;
            if (!found.contains(key))
                order.append({game, description});
            LabResult result;
            result.machine = index;
            result.mean = *mean;
            result.minimum = number(field(column.minimum)).value_or(*mean);
            result.maximum = number(field(column.maximum)).value_or(*mean);
            result.spreadPercent =
                *mean > 0 ? number(field(column.deviation)).value_or(0) / *mean * 100 : 0;
            result.runs = runCount(field(column.meanRuns), field(column.runFps));
            result.low1 = meanOfRuns(field(column.low1));
            result.endedAt = field(column.endedAt);
            QHash<int, LabResult> &machines = found[key];
            const auto earlier = machines.constFind(index);
            // The history's times carry their offsets; a later record of the same machine
            // and settings replaces an earlier one.
            if (earlier == machines.cend() ||
                QDateTime::fromString(earlier->endedAt, Qt::ISODate) <=
                    QDateTime::fromString(result.endedAt, Qt::ISODate))
                machines.insert(index, result);
        }
    }
    for (const auto &[game, description] : std::as_const(order)) {
        LabSettings settings{game, description,
                             found.value(game + QLatin1Char('\n') + description).values()};
        std::sort(settings.results.begin(), settings.results.end(),
                  [](const LabResult &a, const LabResult &b) {
                      return a.mean != b.mean ? a.mean > b.mean : a.machine < b.machine;
                  });
        (settings.results.size() > 1 ? report.compared : report.single) << settings;
    }
    return report;
}

std::optional<LabReport> labReportOfFiles(const QStringList &files, QString *error)
{
    std::deque<HistoryTable> tables; // stays in place as it grows
    QList<LabHistory> histories;
    for (const QString &file : files) {
        const QString name = QDir::toNativeSeparators(file);
        QString why;
        tables.push_back(HistoryTable::readFile(file, &why));
        if (why.isEmpty() && !QFileInfo::exists(file))
            why = QStringLiteral("no such file");
        else if (why.isEmpty() && tables.back().column(QStringLiteral("fps_mean")) < 0)
            why = QStringLiteral("not a results history (no fps_mean column)");
        if (!why.isEmpty()) {
            *error = name + QStringLiteral(": ") + why;
            return std::nullopt;
        }
        histories.append({name, &tables.back()});
    }
    return labReport(histories);
}
