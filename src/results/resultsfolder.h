#pragma once

#include <QString>

// The program's data folder (QStandardPaths::AppDataLocation; the program names itself
// organization "varnok", application "quillmark", so on Linux ~/.local/share/varnok/quillmark).
QString resultsFolder();

// The results history in it: results.csv.
QString resultsHistoryPath();
