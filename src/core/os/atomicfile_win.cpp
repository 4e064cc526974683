// The atomic write on Windows: the bytes go into a new file beside the old one, reach the
// disk, and take its place with ReplaceFileW, waiting a little for a program that holds it.
#include "os/atomicfile.h"

#include "os/filesync.h"
#include "os/replacefile_win.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

namespace atomicfile {

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !filesync::syncFile(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();
    const unsigned long code = replacefile::replace(
        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString(),
        QDir::toNativeSeparators(QFileInfo(file.fileName()).absoluteFilePath()).toStdWString(),
        [](unsigned ms) { QThread::msleep(ms); });
    if (code != 0) {
        if (error)
            *error = QString::fromStdWString(replacefile::errorText(code));
        return false; // the new file goes with `file`
    }
    file.setAutoRemove(false); // it is the file at path now
    return true;
}

} // namespace atomicfile
