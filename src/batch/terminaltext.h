#pragma once

#include <QString>

// Text for a terminal, with every control character shown as what it is instead of acting:
// ESC as "\x1b", a carriage return as "\x0d", C1 controls as "\u009b". Line feeds and tabs
// stay. Texts from queue files, game folders and launchers' files pass through it, so that
// none can clear the screen, set the title or the clipboard, or hide a line from the person
// reading the output.
QString visible(const QString &text);
