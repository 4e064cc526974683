#pragma once

// A strict reader of RFC 4180 text, written apart from the program's writer so that the
// tests check the files the way another program would read them.
#include <QList>
#include <QString>
#include <QStringList>

namespace csvreader {

// The records of the text; every record must end with CR LF. On malformed text (a quote
// inside an unquoted field, text after a closing quote, an unclosed quote, a missing
// record end) returns nothing and sets *ok to false.
inline QList<QStringList> read(const QString &text, bool *ok)
{
    QList<QStringList> records;
    QStringList fields;
    QString current;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the current field was quoted and has closed
    *ok = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"')) {
                current += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                current += c;
                ++i;
            } else {
                quoted = false;
                wasQuoted = true;
            }
        } else if (c == QLatin1Char('"')) {
            if (!current.isEmpty() || wasQuoted)
                return {};
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << current;
            current.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\r')) {
            if (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'))
                return {};
            ++i;
            fields << current;
            records << fields;
            fields.clear();
            current.clear();
            wasQuoted = false;
        } else {
            if (wasQuoted || c == QLatin1Char('\n'))
                return {};
            current += c;
        }
    }
    if (quoted || !current.isEmpty() || !fields.isEmpty() || wasQuoted)
        return {};
    *ok = true;
    return records;
}

} // namespace csvreader
