// The atomic write on Linux: QSaveFile writes a new file beside the old one and renames it
// over it, which readers holding the old one do not hinder; the folder's entry follows.
#include "os/atomicfile.h"

#include "os/filesync.h"

#include <QFileInfo>
#include <QSaveFile>

namespace atomicfile {

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // Never written in place, even in a folder that takes no new file: in place, a failure
    // would leave half a file.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    filesync::syncFolder(QFileInfo(path).absolutePath());
    return true;
}

} // namespace atomicfile
