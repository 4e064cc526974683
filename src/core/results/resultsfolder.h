#pragma once

#include <QString>

// The program's data folder: the application data folder of organization "varnok",
// application "quillmark" (on Linux ~/.local/share/varnok/quillmark).
QString resultsFolder();

// The results history in it: results.csv.
QString resultsHistoryPath();
