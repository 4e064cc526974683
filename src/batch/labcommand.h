#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// quillmark-batch --report FILE --history PATH ...: the lab report of several machines'
// results histories, each PATH a history file or a folder searched for "results.csv" files.
// Returns the exit code: 0 written, 1 not written, 2 a history missing or unreadable.
int labReportCommand(const QStringList &historyPaths, const QString &reportPath, QTextStream &out,
                     QTextStream &err);
