#pragma once

#include "queue/benchmarkjob.h"

#include <QString>

// A job's settings as a reader says them: "All High, 1920 x 1200, no AA, DX 10,
// island/benchmark_gpu, 2 runs". Where the quality levels differ, the level most of them
// share comes first and the others after it: "High (Texture Low, Shadows Medium), ...".
QString jobSummary(const BenchmarkJob &job);
