#pragma once

#include <QString>

// Points HOME, the XDG folders and Qt's settings store at a fresh temporary folder, so a
// test or benchmark program never reads or writes the real user's files. Call it before the
// QApplication exists; the folder is removed when the program exits. Returns its path.
QString isolateInPrivateHome(const QString &namePrefix);
