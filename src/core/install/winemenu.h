#pragma once

#include <QByteArray>
#include <QString>

// A menu entry Wine's winemenubuilder wrote for a program of a prefix
// (~/.local/share/applications/wine/Programs/.../Crysis.desktop):
//   Exec=env WINEPREFIX="/home/u/Games/crysis-dvd" wine C:\\\\Program\\ Files\\\\...\\\\Crysis.exe
//   Path=/home/u/Games/crysis-dvd/dosdevices/c:/Program Files/.../Bin32
// The Exec line is unescaped as the desktop entry format says (its string escapes, then its
// quoting); the program is a Windows path, a Start menu shortcut (.lnk, whose working folder is
// Path) or, from older Wine, "start.exe /Unix <path>".
struct WineMenuEntry
{
    QString prefix;     // WINEPREFIX; empty when the entry names none (not Wine's)
    QString program;    // the program's Unix path, or empty for a shortcut
    QString workingDir; // Path=, as a Unix path

    // The game folder of the program, or of its working folder (Bin32 or Bin64); empty when
    // neither is one of the games'.
    QString gameFolder() const;
};

WineMenuEntry parseWineMenuEntry(const QByteArray &bytes);

// The words of a desktop entry's Exec value, unescaped and unquoted.
QStringList execWords(const QString &exec);
