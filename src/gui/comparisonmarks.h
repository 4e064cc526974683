#pragma once

#include <QIcon>
#include <QString>

class QModelIndex;

// How the queue table shows a job's comparison with its earlier run: a small arrow in the
// "Avg. FPS" cell and a paragraph of its tooltip.

// An up arrow for "faster", a down arrow for "slower"; a null icon for "same within noise"
// and for a cell without a comparison.
QIcon comparisonArrow(const QModelIndex &fpsIndex);

// The tooltip paragraph: "Before: 47.45 fps over 3 runs on 2026-12-14 (...): -4.9 %, slower (...)";
// empty without a comparison.
QString comparisonParagraph(const QModelIndex &fpsIndex);
