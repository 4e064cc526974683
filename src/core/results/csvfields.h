#pragma once

#include <QString>
#include <QStringList>

// Comma-separated values as RFC 4180 writes them: a field that holds a comma, a double
// quote, a carriage return or a line feed is put in double quotes, with each double quote
// inside doubled; every other field stands as it is.
//
// A text that a spreadsheet would take for a formula (it begins with =, +, -, @, a tab or a
// carriage return and is no number) is written behind a single quote, as spreadsheets
// themselves mark text, so that opening the file runs nothing. A text that already begins
// with single quotes before such a character gets one more, so that unmarked() gives every
// text back exactly.
namespace csv {

QString field(const QString &text);

// The text as field() writes it before quoting: with the formula mark where it needs one.
QString marked(const QString &text);

// The text of a field as it was before marked(): one single quote taken off where marked()
// put one.
QString unmarked(const QString &text);

// The fields joined by commas and ended by CR LF.
QString record(const QStringList &fields);

// Tab-separated text as spreadsheets paste it: the fields joined by tabs and ended by a
// line feed; only a field that holds a tab, a line break or a double quote is quoted.
QString tabRecord(const QStringList &fields);

} // namespace csv
