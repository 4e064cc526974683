#pragma once

#include <QString>

// The report's style sheet, inlined into its head.
QString reportStyle();
