#pragma once

#include "os/terminaltext.h"

#include <QString>

// Text for HTML element content and quoted attribute values: the markup characters
// (& < > " ') as character references, control characters as their visible control
// pictures (U+0001 as "␁"), and what is no character at all (a lone surrogate, a
// noncharacter such as U+FFFF) as U+FFFD, so that outside text always reads as text.
QString htmlEscaped(const QString &text);

// Outside text with every direction control written out as "[U+202E]": a machine name
// "\u202E2-bal" shows as what it is, not as "lab-2".
QString directionControlsShown(const QString &text);
