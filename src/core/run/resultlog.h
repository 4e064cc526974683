#pragma once

#include "queue/jobfigures.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

// Picks every "Play Time: <t>s, Average FPS: <f>\n" out of a log's bytes (read up to the
// first NUL byte, as Latin-1). A CR right before the line feed, as the game writes its
// lines, is not part of <f>.
RunResults parseResultLog(const QByteArray &bytes);

// The same for a log read from the device's current position, a chunk of chunkBytes at a
// time: memory stays within about one chunk besides the values found. The device must be
// able to seek back, as files and buffers can.
RunResults parseResultStream(QIODevice &device, qint64 chunkBytes = 64 * 1024);

// Reads and parses a log file (nothing but a regular file is read); a missing or unreadable file
// gives no results.
RunResults readResultLogFile(const QString &path);
