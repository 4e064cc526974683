#include "run/resultlog.h"

#include <QFile>
#include <QRegularExpression>

RunResults parseResultLog(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    const QString text = QString::fromLatin1(end < 0 ? bytes : bytes.left(end));

    // Lazy quantifiers: each value stops at the first place the rest of the line matches;
    // a greedy play time would run on to the last result line of the file.
    static const QRegularExpression resultLine(
        QStringLiteral("Play Time: (.*?s), Average FPS: (.*?)\\n"),
        QRegularExpression::DotMatchesEverythingOption);

    RunResults results;
    QRegularExpressionMatchIterator matches = resultLine.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        results.playTimes << match.captured(1);
        results.averageFps << match.captured(2);
    }
    return results;
}

RunResults readResultLogFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseResultLog(file.readAll());
}

QString joinedOrDash(const QStringList &values)
{
    return values.isEmpty() ? QStringLiteral("-") : values.join(QStringLiteral(", "));
}
