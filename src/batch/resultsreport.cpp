#include "resultsreport.h"

#include "queue/queuerows.h"
#include "results/comparisonrow.h"
#include "results/csvfields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardItemModel>

namespace resultsreport {

namespace {

const QStringList Header =
    QStringList{QStringLiteral("Settings"), QStringLiteral("Avg. FPS"), QStringLiteral("Runtime"),
                QStringLiteral("Status"), QStringLiteral("Reason")} +
    comparisonColumnNames();

QStringList rowCells(const QStandardItemModel *jobs, int row)
{
    const auto text = [&](int column) {
        const QStandardItem *item = jobs->item(row, column);
        return item ? item->text().trimmed() : QString();
    };
    const QStandardItem *status = jobs->item(row, StatusColumn);
    return QStringList{text(SettingsColumn), text(FpsColumn), text(RuntimeColumn),
                       text(StatusColumn), status ? status->toolTip() : QString()} +
           comparisonColumnTexts(jobs->index(row, FpsColumn));
}

QJsonArray numbers(const QString &cell)
{
    QJsonArray values;
    for (QString part : cell.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (part.endsWith(QLatin1Char('s')))
            part.chop(1);
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (ok)
            values << value;
    }
    return values;
}

} // namespace

QString table(const QStandardItemModel *jobs)
{
    QList<QStringList> rows{Header};
    for (int row = 0; row < jobs->rowCount(); ++row)
        rows << rowCells(jobs, row);
    QList<int> widths(Header.size(), 0);
    for (const QStringList &cells : std::as_const(rows)) {
        for (int column = 0; column < cells.size(); ++column)
            widths[column] = qMax(widths.at(column), int(cells.at(column).size()));
    }
    QString text;
    for (const QStringList &cells : std::as_const(rows)) {
        QString line;
        for (int column = 0; column < cells.size(); ++column)
            line += cells.at(column).leftJustified(widths.at(column) + 2);
        text += line.trimmed() + QLatin1Char('\n');
    }
    return text;
}

QByteArray json(const QStandardItemModel *jobs)
{
    QJsonArray list;
    for (int row = 0; row < jobs->rowCount(); ++row) {
        const QStringList cells = rowCells(jobs, row);
        QJsonObject object;
        object.insert(QStringLiteral("settings"), cells.at(0));
        object.insert(QStringLiteral("averageFps"), numbers(cells.at(1)));
        object.insert(QStringLiteral("runtimes"), numbers(cells.at(2)));
        object.insert(QStringLiteral("status"), cells.at(3));
        object.insert(QStringLiteral("reason"), cells.at(4));
        const Comparison compared = rowComparison(jobs->index(row, FpsColumn));
        object.insert(QStringLiteral("beforeFps"),
                      compared.valid ? QJsonValue(compared.beforeMean) : QJsonValue());
        object.insert(QStringLiteral("changePercent"),
                      compared.valid ? QJsonValue(compared.changePercent) : QJsonValue());
        object.insert(QStringLiteral("verdict"),
                      compared.valid ? verdictText(compared.verdict) : QString());
        list << object;
    }
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

QByteArray csv(const QStandardItemModel *jobs)
{
    QString text = ::csv::record(Header);
    for (int row = 0; row < jobs->rowCount(); ++row)
        text += ::csv::record(rowCells(jobs, row));
    return text.toUtf8();
}

} // namespace resultsreport
