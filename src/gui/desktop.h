#pragma once

#include <QString>

// The user's desktop, once per operating system (desktop_linux.cpp, desktop_win.cpp).
namespace desktop {

// The user's documents folder.
QString documentsFolder();

// Shows a folder in the desktop's file manager; nothing waits for it.
void openFolder(const QString &path);

} // namespace desktop
