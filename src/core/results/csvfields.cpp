#include "results/csvfields.h"

#include <QByteArray>
#include <QtNumeric>

namespace csv {

namespace {

QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

bool holdsAnyOf(const QString &text, const QString &characters)
{
    for (const QChar c : characters) {
        if (text.contains(c))
            return true;
    }
    return false;
}

bool isFormulaStart(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// Numbers, percentages ("-3.4 %") and lists of numbers as the history keeps per-run values
// ("-1.5;2") stay as they are.
bool isNumberList(const QString &text)
{
    for (QStringView part : QStringView(text).split(QLatin1Char(';'))) {
        if (part.endsWith(QLatin1Char('%')))
            part = part.chopped(1).trimmed();
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || !qIsFinite(value))
            return false;
    }
    return true;
}

// Whether the text begins, after any single quotes, with a character that starts a formula.
bool needsMark(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\''))
        ++i;
    if (i == text.size() || !isFormulaStart(text.at(i)))
        return false;
    // A lone "-" is the tables' mark for "no value", no formula.
    if (i == 0 && text == QLatin1String("-"))
        return false;
    return i > 0 || !isNumberList(text);
}

} // namespace

QString marked(const QString &text)
{
    return needsMark(text) ? QLatin1Char('\'') + text : text;
}

QString unmarked(const QString &text)
{
    if (!text.startsWith(QLatin1Char('\'')))
        return text;
    const QString rest = text.mid(1);
    return needsMark(rest) ? rest : text;
}

QString field(const QString &text)
{
    const QString out = marked(text);
    // A leading byte order mark is quoted: at the start of a line the reader passes over one.
    const bool needsQuotes =
        holdsAnyOf(out, QStringLiteral(",\"\r\n")) || out.startsWith(QChar(0xFEFF));
    return needsQuotes ? quoted(out) : out;
}

QString record(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &text : fields)
        out << field(text);
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString tabRecord(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &text : fields)
        out << (holdsAnyOf(text, QStringLiteral("\t\r\n\"")) ? quoted(text) : text);
    return out.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace csv
