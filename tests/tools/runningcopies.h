#pragma once

#include <QList>
#include <QString>

// Processes of one executable file, found through the process table, so tests can see
// programs they did not start themselves (a handed-over copy of the stand-in game).
namespace runningcopies {

// Ids of the live processes whose executable is that file.
QList<qint64> processesOf(const QString &executable);

// Kills every live process of that file.
void endAll(const QString &executable);

} // namespace runningcopies
