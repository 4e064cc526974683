#pragma once

// Whether a finished job's figures can be trusted, and why: its runs agree (steady), they do
// not (noisy), other programs worked while it ran (disturbed), or there was nothing to judge
// by (not checked).
#include "results/runload.h"
#include "results/runsensors.h"

#include <QList>
#include <QString>

// The verdict on a job's runs: their frame rates (every run, in order), whether the first is
// left out as warm-up, the spread allowed and the other programs' load per run (by index;
// a run without one was not measured) and what the sensors said per run (likewise). Only the
// counted runs are judged. Throttled goes first, then disturbed, before noisy and steady: the
// spread of such a job says little.
ResultVerdict judgeResult(const QList<double> &fps, bool leaveOutWarmUp, double thresholdPercent,
                          const QList<RunLoad> &loads, const QList<RunSensors> &sensors = {});

// "steady", "noisy", "disturbed", "throttled", "not checked": as the history, the runner and the
// report write it.
QString verdictName(ResultVerdict::Kind kind);

// For a table cell: "steady (1.2 %)", "noisy (4.5 %)", "disturbed", "not checked".
QString verdictCell(const ResultVerdict &verdict);

// "steady: spread 1.2 % over 3 runs, within 3.0 %".
QString verdictLine(const ResultVerdict &verdict);
