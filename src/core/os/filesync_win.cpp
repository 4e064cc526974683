#include "os/filesync.h"

#include <QFile>
#include <io.h>
#include <windows.h>

namespace filesync {

bool syncFile(QFile &file)
{
    if (!file.flush())
        return false;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
}

bool syncFolder(const QString &)
{
    // NTFS commits a new file's directory entry with the file's own metadata.
    return true;
}

QFileDevice::Permissions newFilePermissions()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
           QFileDevice::ReadOther;
}

} // namespace filesync
