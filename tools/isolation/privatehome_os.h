#pragma once

#include <QString>

// The system's own stores of the user's settings and folders, pointed into the private folder
// BASE: on Linux the home and XDG variables and the session bus, on Windows the registry's
// current user and the shell folders named there.
void isolateSystemStores(const QString &base);
