#pragma once

#include <QString>

// Text for HTML element content and quoted attribute values: the markup characters
// (& < > " ') as character references, control characters as their visible control
// pictures (U+0001 as "␁"), and what is no character at all (a lone surrogate, a
// noncharacter such as U+FFFF) as U+FFFD, so that outside text always reads as text.
QString htmlEscaped(const QString &text);

// Whether a character is one of Unicode's explicit direction controls (the marks U+200E,
// U+200F, U+061C, the embeddings and overrides U+202A-U+202E, the isolates U+2066-U+2069):
// invisible, they make a text read in another order than it is stored.
bool isDirectionControl(QChar c);

// Outside text with every direction control written out as "[U+202E]": a machine name
// "\u202E2-bal" shows as what it is, not as "lab-2".
QString directionControlsShown(const QString &text);
