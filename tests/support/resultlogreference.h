#pragma once

// The result log read the plain way, for comparison: the whole text, a regular expression
// with lazy values and "." matching line breaks, every match in order; the frame rate
// stops before a CR that stands right before the line feed. Fine for small logs;
// the program's reader must give exactly the same values.
#include "run/resultlog.h"

#include <QRegularExpression>

inline RunResults referenceResultLog(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    const QString text = QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
    static const QRegularExpression resultLine(
        QStringLiteral("Play Time: (.*?s), Average FPS: (.*?)\\r?\\n"),
        QRegularExpression::DotMatchesEverythingOption);
    RunResults results;
    QRegularExpressionMatchIterator matches = resultLine.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        results.runs << runFigure(match.captured(2), match.captured(1));
    }
    return results;
}
