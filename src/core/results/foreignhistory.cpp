#include "results/foreignhistory.h"

#include "os/cnumber.h"
#include "os/regularfile.h"
#include "results/historycolumns.h"
#include "results/historymend.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The figures of a record that are frame rates: a per-run list or one value.
struct FigureColumn
{
    QLatin1String name;
    bool perRun;     // "48.6;48.9": every value checked; an empty value is a run without it
    bool playTime;   // seconds, as "52.24" or "52.24s", not a frame rate
    bool deviation;  // 0 is a value too
};

const FigureColumn FigureColumns[] = {
    {historycolumn::runFps, true, false, false},
    {QLatin1String("run_play_times"), true, true, false},
    {QLatin1String("fps_mean"), false, false, false},
    {QLatin1String("fps_min"), false, false, false},
    {QLatin1String("fps_max"), false, false, false},
    {QLatin1String("fps_stddev"), false, false, true},
    {historycolumn::low1Fps, true, false, false},
    {historycolumn::low01Fps, true, false, false},
    {historycolumn::frameFps, true, false, false},
};

bool acceptable(QByteArrayView text, const FigureColumn &column)
{
    text = text.trimmed();
    if (column.playTime && text.endsWith('s'))
        text.chop(1);
    // A figure is a short plain number, written with a point whatever the reader's locale;
    // anything long is not one.
    if (text.isEmpty() || text.size() >= 64)
        return false;
    const char *end = nullptr;
    const std::optional<double> number =
        cnumber::parse(text.data(), text.data() + text.size(), &end);
    if (!number || end != text.data() + text.size())
        return false;
    const double value = *number;
    if (column.deviation)
        return value >= 0 && value <= MostFrameRate;
    return value > 0 && value <= (column.playTime ? MostPlaySeconds : MostFrameRate);
}

QString shortened(const QString &text)
{
    constexpr int Most = 40;
    return text.size() > Most ? text.left(Most) + QStringLiteral("...") : text;
}

QString whatIsWrong(const FigureColumn &column)
{
    if (column.playTime)
        return QStringLiteral("is not a play time (a number of seconds above 0 and at most %1)")
            .arg(MostPlaySeconds);
    if (column.deviation)
        return QStringLiteral("is not a spread (a number from 0 to %1)").arg(MostFrameRate);
    return QStringLiteral("is not a frame rate (a number above 0 and at most %1)")
        .arg(MostFrameRate);
}

} // namespace

int ForeignHistory::lineOf(qsizetype record) const
{
    const int line = table.lineOf(record);
    return firstUnreadLine > 0 && line >= firstUnreadLine ? line + unreadLines : line;
}

ForeignHistory readForeignHistory(const QString &path, const QList<QLatin1String> &columns)
{
    ForeignHistory history;
    history.path = QDir::toNativeSeparators(path);
    QString error;
    const QByteArray bytes = regularfile::read(path, regularfile::MostHistoryBytes, &error);
    if (!error.isEmpty()) {
        history.refusal = error;
        return history;
    }
    const MendedHistory mended = mendedHistory(bytes);
    history.table = HistoryTable::fromBytes(mended.bytes);
    for (const QLatin1String &column : columns) {
        if (history.table.column(column) < 0) {
            history.refusal = QStringLiteral("%1 is not a results history (no %2 column)")
                                  .arg(history.path, column);
            history.table = HistoryTable();
            return history;
        }
    }
    history.firstUnreadLine = mended.firstUnreadLine;
    history.unreadLines = mended.unreadLines;
    if (mended.firstUnreadLine > 0) {
        history.problems << QStringLiteral(
                                "line %1 is no complete record (a quote that is never "
                                "closed, or a record cut off); %2 not read")
                                .arg(mended.firstUnreadLine)
                                .arg(mended.unreadLines == 1
                                         ? QStringLiteral("that line was")
                                         : QStringLiteral("%1 lines from there were")
                                               .arg(mended.unreadLines));
    }
    return history;
}

QString figureProblem(const HistoryTable &table, qsizetype record, bool needMean)
{
    const int meanColumn = table.column(QStringLiteral("fps_mean"));
    if (needMean && table.field(record, meanColumn).trimmed().isEmpty())
        return QStringLiteral("fps_mean is empty");
    for (const FigureColumn &column : FigureColumns) {
        const int at = table.column(column.name);
        // Figures are plain ASCII numbers as the program writes them: read from the file's
        // bytes; a quoted field is decoded first.
        QByteArrayView raw = table.rawField(record, at);
        QByteArray decoded;
        if (raw.startsWith('"')) {
            decoded = table.field(record, at).toUtf8();
            raw = decoded;
        }
        if (raw.trimmed().isEmpty())
            continue;
        qsizetype start = 0;
        while (start <= raw.size()) {
            qsizetype end = column.perRun ? raw.indexOf(';', start) : -1;
            if (end < 0)
                end = raw.size();
            const QByteArrayView value = raw.sliced(start, end - start);
            start = end + 1;
            if ((column.perRun && value.trimmed().isEmpty()) || acceptable(value, column))
                continue;
            return QStringLiteral("%1 \"%2\" %3")
                .arg(column.name, shortened(table.field(record, at)), whatIsWrong(column));
        }
    }
    // The mean lies within the runs' minimum and maximum (as written, to two decimals).
    const QString meanText = table.field(record, meanColumn);
    const QString minimum = table.field(record, table.column(QStringLiteral("fps_min")));
    const QString maximum = table.field(record, table.column(QStringLiteral("fps_max")));
    const double mean = meanText.toDouble();
    const bool belowMinimum = !minimum.isEmpty() && mean < minimum.toDouble();
    const bool aboveMaximum = !maximum.isEmpty() && mean > maximum.toDouble();
    if (!meanText.isEmpty() && (belowMinimum || aboveMaximum))
        return QStringLiteral("fps_mean %1 lies outside fps_min %2 and fps_max %3")
            .arg(shortened(meanText), shortened(minimum), shortened(maximum));
    return QString();
}
