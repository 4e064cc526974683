#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// quillmark-batch --report FILE --history PATH ...: the lab report of several machines'
// results histories, each PATH a history file or a folder searched for "results.csv" files.
// A history that cannot be read, or records of one that cannot be used, are named on err and
// in the page, and the rest is reported. Returns the exit code: 0 written whole; 1 written
// with something left out, or not written; 2 a path missing, the report's path one of the
// histories, or no history readable at all (nothing written).
int labReportCommand(const QStringList &historyPaths, const QString &reportPath, QTextStream &out,
                     QTextStream &err);
