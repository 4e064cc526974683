#include "os/sysfsfile_linux.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sysfs {

int openAttribute(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray attributeText(int fd, qsizetype size)
{
    QByteArray text(size, Qt::Uninitialized);
    const ssize_t n = fd < 0 ? -1 : ::pread(fd, text.data(), std::size_t(size), 0);
    text.truncate(n > 0 ? qsizetype(n) : 0);
    return text;
}

QByteArray smallFile(const QString &path, qsizetype size)
{
    const int fd = openAttribute(path);
    const QByteArray text = attributeText(fd, size);
    if (fd >= 0)
        ::close(fd);
    return text;
}

QString firstLine(const QString &path)
{
    const QByteArray text = smallFile(path, 256);
    return QString::fromUtf8(text.left(text.indexOf('\n'))).trimmed();
}

} // namespace sysfs
