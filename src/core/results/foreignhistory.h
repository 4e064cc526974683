#pragma once

// A results history that came from elsewhere (another machine's, a baseline, a lab's
// collection): read as carefully as any outside file. Only a regular file on an ordinary
// file system and of a bounded size is read; text that reads as no record is taken out and
// named by its line, so that the records after it still count; and a finished record whose
// figures are no frame rates (not finite, not above 0, absurdly large, a mean outside its own
// minimum and maximum) is named by its line and not used.
#include "results/historyreader.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

// The largest frame rate a record may hold: a frame every 10 microseconds. A larger figure is
// no measurement, and taken as one it makes every honest machine read as 0 % of it.
constexpr double MostFrameRate = 100000;
// The longest play time of a run a record may hold, in seconds: a day.
constexpr double MostPlaySeconds = 24 * 3600;

struct ForeignHistory
{
    QString path;         // as given, in native separators
    HistoryTable table;   // empty when refused
    QString refusal;      // why nothing of the file was read; empty when it was
    QStringList problems; // what of it was not read: "line 3 is no complete record ..."
    // The lines taken out (from 1), so that a record's line in the table maps to the file's.
    int firstUnreadLine = 0;
    int unreadLines = 0;

    // The line of the file a record of the table begins on (from 1; the header is line 1).
    int lineOf(qsizetype record) const;
};

// Reads a history that must have every one of columns (refused, naming the first missing,
// when it has not).
ForeignHistory readForeignHistory(const QString &path, const QList<QLatin1String> &columns);

// Why a finished record's figures cannot be taken as they stand, naming the column and its
// text; empty when every figure it has is a frame rate (or a play time) that can be.
// needMean: the record must have an fps_mean.
QString figureProblem(const HistoryTable &table, qsizetype record, bool needMean);
