#pragma once

#include "queue/jobfigures.h"

#include <QIcon>

// How the queue table shows a job's comparison with its earlier run: a small arrow in the
// "Avg. FPS" cell. An up arrow for "faster", a down arrow for "slower"; a null icon for "same
// within noise" and for a job without a comparison.
QIcon comparisonArrow(const Comparison &comparison);
