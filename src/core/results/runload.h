#pragma once

// How much processor time other programs took while a run of the game played. The game's
// own launch counts as the game: the processes this program started and theirs, Wine's
// server and its Windows helper processes, a launcher and its wrapper, and this program.
#include "os/processload.h"
#include "queue/jobfigures.h"

#include <vector>

// Above this average share of one core, other programs disturbed the run.
constexpr double DisturbingCores = 0.1;

// Whether a process counts as the game's launch: this program (self) and the processes it
// started, and the helpers a game run through Wine or a launcher brings with it.
bool isLaunchProcess(const proc::ProcessCpu &process,
                     const std::vector<proc::ProcessCpu> &processes, proc::ProcessId self);

// The other processes' load between two readings spanMs apart. A process in `after` that
// `before` lacks started in between: all its time counts. Processes that ended in between
// are not seen.
RunLoad loadBetween(const std::vector<proc::ProcessCpu> &before,
                    const std::vector<proc::ProcessCpu> &after, qint64 spanMs,
                    proc::ProcessId self);
