#include "results/csvfields.h"

#include <QByteArray>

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

} // namespace

QString field(const QString &text)
{
    // A leading byte order mark is quoted: at the start of a line the reader passes over one.
    const bool needsQuotes =
        holdsAnyOf(text, QStringLiteral(",\"\r\n")) || text.startsWith(QChar(0xFEFF));
    return needsQuotes ? quoted(text) : text;
}

QString record(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &text : fields)
        out << field(text);
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

qsizetype completeRecordsLength(const QByteArray &bytes)
{
    bool inQuotes = false;
    qsizetype complete = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // A doubled quote inside a quoted field toggles twice and so changes nothing.
        if (c == '"')
            inQuotes = !inQuotes;
        else if (c == '\n' && !inQuotes)
            complete = i + 1;
    }
    return complete;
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
