#pragma once

#include "results/frametimeexport.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

class JobQueue;

// quillmark-batch --read-frame-times FILE ... [--json OUT]: each capture's format, version and
// unit, and per run its frames, duration, mean FPS and lows by every definition; a file that
// cannot be read is named with its line and reason, and the others are still shown. Returns
// the exit code: 0 every file read; 1 one could not be read, or OUT not written; 2 OUT is one of
// the captures (nothing read).
int readFrameTimesCommand(const QStringList &paths, const QString &jsonPath, QTextStream &out,
                          QTextStream &err);

// --frame-times DIR: every job's recorded frames written into dir in the format; false, named
// on err, when the folder or a file could not be written.
bool writeJobFrameTimes(const QString &dir, FrameTimeFormat format, const JobQueue &jobs,
                        QTextStream &out, QTextStream &err);
