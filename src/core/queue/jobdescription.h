#pragma once

#include "queue/benchmarkjob.h"

#include <QString>

// The one-line text of a job's "Settings" cell. antialiasText is the anti-aliasing
// box's text for the job's index, read when the job was captured.
QString describeJob(const BenchmarkJob &job, const QString &antialiasText);
