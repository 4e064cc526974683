#pragma once

#include <QString>
#include <QStringList>

// Comma-separated values as RFC 4180 writes them: a field that holds a comma, a double
// quote, a carriage return or a line feed is put in double quotes, with each double quote
// inside doubled; every other field stands as it is.
namespace csv {

QString field(const QString &text);

// The fields joined by commas and ended by CR LF.
QString record(const QStringList &fields);

// The byte length of the whole records at the start of bytes: up to and including the
// last line feed that stands outside double quotes. What follows it is a record cut off
// while it was being written.
qsizetype completeRecordsLength(const QByteArray &bytes);

// Tab-separated text as spreadsheets paste it: the fields joined by tabs and ended by a
// line feed; only a field that holds a tab, a line break or a double quote is quoted.
QString tabRecord(const QStringList &fields);

} // namespace csv
