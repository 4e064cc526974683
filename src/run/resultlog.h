#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct RunResults
{
    QStringList averageFps; // one per result line, in file order
    QStringList playTimes;  // the matching play times, with their "s"
};

// Picks every "Play Time: <t>s, Average FPS: <f>\n" out of a log's bytes (read up to the
// first NUL byte, as Latin-1).
RunResults parseResultLog(const QByteArray &bytes);

// Reads and parses a log file; a missing or unreadable file gives no results.
RunResults readResultLogFile(const QString &path);

// The cell texts: values joined by ", ", or "-" when there is none.
QString joinedOrDash(const QStringList &values);
