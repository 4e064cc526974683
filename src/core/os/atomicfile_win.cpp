// The atomic write on Windows: the bytes go into a new file beside the old one, reach the
// disk, and take its place with ReplaceFileW, waiting a little for a program that holds it
// (replacefile_win.cpp, which writes through Windows' own calls).
#include "os/atomicfile.h"

#include "os/replacefile_win.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace atomicfile {

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    const unsigned long code = replacefile::write(
        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString(),
        bytes.constData(), std::size_t(bytes.size()), [](unsigned ms) { QThread::msleep(ms); });
    if (code != 0 && error)
        *error = QString::fromStdWString(replacefile::errorText(code));
    return code == 0;
}

} // namespace atomicfile
