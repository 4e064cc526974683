#pragma once

// Whether a job's runs agree closely enough to trust their mean, by the spread of its counted
// runs (without the warm-up run when it is left out).
#include "queue/steadyrule.h"

#include <QList>
#include <QString>

#include <optional>

// The runs the game is told to play: the job's own count, or the rule's maximum when the
// job runs until steady (never fewer than the job's count).
int gameRunCount(const SteadyRule &rule, int jobRuns);

// The spread of the counted runs in percent; none with fewer than two counted runs or a mean
// of 0.
std::optional<double> spreadPercent(const QList<double> &fps, bool leaveOutWarmUp);

// Whether a game running until steady may be ended now that its log holds these runs: at
// least the job's own count, two counted runs, a spread at or under the threshold, and runs
// still to come (at the last one the game ends by itself).
bool steadyNow(const SteadyRule &rule, int jobRuns, const QList<double> &fps, bool leaveOutWarmUp);

// The note of a job that ran until steady: "steady after 4 runs (spread 1.2 %)" or
// "not steady after 10 runs (spread 4.5 %)"; "not steady after 1 run (no spread)" when fewer
// than two runs counted.
QString steadyNote(const SteadyRule &rule, const QList<double> &fps, bool leaveOutWarmUp);

// A percentage as the notes give it: one decimal.
QString percentText(double percent);
