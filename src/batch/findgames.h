#pragma once

#include <QString>
#include <QTextStream>

class QSettings;

// quillmark-batch --find-games: the table of found and rejected installations (and, with
// jsonPath, the same as JSON); with save, each game found exactly once gets its folder and
// launch profile in the store. Returns the exit status: 0, also when nothing is found; 1 when
// the JSON file cannot be written.
int findGamesCommand(QSettings &store, const QString &jsonPath, bool save, QTextStream &out,
                     QTextStream &err);
