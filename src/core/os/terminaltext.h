#pragma once

#include <QChar>
#include <QString>

// Text for a terminal, with every character that would act instead of showing written as what
// it is: ESC as "\x1b", a carriage return as "\x0d", C1 controls as "\u009b", the line and
// paragraph separators, and the direction controls as "\u202e". Texts from queue files, game
// folders and launchers' files pass through it, so that none can clear the screen, set the
// title or the clipboard, turn the rest of a line around or hide a line from the person
// reading the output.

// Whether a character is one of Unicode's explicit direction controls (the marks U+200E,
// U+200F, U+061C, the embeddings and overrides U+202A-U+202E, the isolates U+2066-U+2069):
// invisible, they make a text read in another order than it is stored.
bool isDirectionControl(QChar c);

// A text of lines made by this program: its line feeds and tabs stay, all else is shown.
QString visible(const QString &text);

// One outside text (a name, a path, an environment line, a command's word) as one line: line
// feeds and tabs are shown too ("\x0a", "\x09"), so no value can start a line of its own or
// move the columns of a table.
QString oneLine(const QString &text);
