#pragma once

#include <QFileDevice>
#include <QString>

class QFile;

// Pushing written data through to the disk, once per operating system (filesync_linux.cpp,
// filesync_win.cpp).
namespace filesync {

// The file's data and size reach the disk before this returns true.
bool syncFile(QFile &file);

// The folder's entries (a file just created in it) reach the disk; false when they may not.
bool syncFolder(const QString &path);

// The permissions a file this program creates gets, as the system's own calls would give it:
// read and write for all, less what the user's umask takes away (Linux); the owner's read
// and write and everybody's read (Windows, which has no umask).
QFileDevice::Permissions newFilePermissions();

} // namespace filesync
