#pragma once

#include "results/historyreader.h"

#include <QByteArray>
#include <QStringList>

// Appending to a history file whose header differs from the program's: one written by an
// earlier release (fewer columns), a later one (more), or edited by hand (reordered). The
// file keeps its columns in their order; columns it lacks are added at its end, and each
// record is written in the file's order, with empty fields for columns the program does
// not fill. So no column of the file loses its name, and nothing written before is lost.
namespace historylayout {

// The file's columns, then those of header that the file does not have, in header's order.
// An empty fileHeader (a new file) gives header.
QStringList mergedHeader(const QStringList &fileHeader, const QStringList &header);

// The fields of a record (named by header) in the order of target; empty for a column of
// target that header does not name.
QStringList fieldsInOrder(const QStringList &target, const QStringList &header,
                          const QStringList &fields);

// The file's text with header as its header line and every record as it stands, widened by
// empty fields to the header's width; CR LF line ends.
QByteArray widened(const HistoryTable &table, const QStringList &header);

} // namespace historylayout
