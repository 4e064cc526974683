#pragma once

#include "queue/benchmarkjob.h"

#include <QString>

// The one-line text of a job's "Settings" cell.
QString describeJob(const BenchmarkJob &job);
