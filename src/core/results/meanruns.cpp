/*
 * Settles which runs count towards a job's mean, writes them as run numbers for the history, and
 * picks the same runs out again from such a field.
 */
#include "results/meanruns.h"

#include <QStringList>

int firstCountedRun(qsizetype runs, bool warmUpLeftOut)
{
    // A single run is kept even as warm-up, or nothing would be left to average.
    return warmUpLeftOut && runs >= 2 ? 1 : 0;
}

QString meanRunsField(qsizetype runs, bool warmUpLeftOut)
{
    QStringList numbers;
    for (qsizetype run = firstCountedRun(runs, warmUpLeftOut); run < runs; ++run)
        numbers << QString::number(run + 1);
    return numbers.join(QLatin1Char(';'));
}

QList<double> countedRunValues(const QList<double> &values, const QString &meanRunsField)
{
    QList<double> counted;
    for (const QString &number : meanRunsField.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int run = number.trimmed().toInt(&ok);
        // One number that cannot be used makes the whole field void: "2;5" over three values gives
        // all three, not just the second.
        if (!ok || run < 1 || run > values.size())
            return values;
        counted << values.at(run - 1);
    }
    return counted.isEmpty() ? values : counted;
}

QString meanRunsText(qsizetype counted, bool warmUpLeftOut)
{
    QString text = QStringLiteral("%1 %2").arg(counted).arg(counted == 1 ? QStringLiteral("run")
                                                                         : QStringLiteral("runs"));
    if (warmUpLeftOut)
        text += QStringLiteral(" (run 1 left out as warm-up)");
    return text;
}
