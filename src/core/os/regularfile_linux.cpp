// Opening a file the user or a launcher names, on Linux: without blocking on a pipe, and
// never on one of the kernel's own file systems, whose "regular" files (/proc/kmsg, a sysfs
// attribute) may block, never end or hand out what is not the user's.
#include "os/regularfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace regularfile {

namespace {

// The magic numbers of linux/magic.h of the kernel's pseudo file systems.
struct PseudoFileSystem
{
    unsigned long magic;
    const char *name;
};
constexpr PseudoFileSystem PseudoFileSystems[] = {
    {0x9fa0, "procfs"},        {0x62656572, "sysfs"},      {0x64626720, "debugfs"},
    {0x74726163, "tracefs"},   {0x73636673, "securityfs"}, {0x27e0eb, "cgroupfs"},
    {0x63677270, "cgroup2fs"}, {0x62656570, "configfs"},   {0xde5e81e4, "efivarfs"},
    {0xcafe4a11, "bpffs"},     {0x6165676c, "pstorefs"},
};
constexpr unsigned long TmpfsMagic = 0x01021994;

// The type of the mount that holds a device number, as /proc/self/mountinfo names it
// ("36 35 0:5 / /dev rw,nosuid - devtmpfs udev rw,..."): devtmpfs shares tmpfs's magic number,
// so only the mount table tells it apart.
QByteArray mountType(dev_t device)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray id =
        QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    const QList<QByteArray> lines = table.read(4 * 1024 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields.at(2) != id)
            continue;
        const qsizetype dash = fields.indexOf("-");
        return dash >= 0 && dash + 1 < fields.size() ? fields.at(dash + 1) : QByteArray();
    }
    return QByteArray();
}

// The name of the pseudo file system an open file is on; empty for an ordinary one.
QString pseudoFileSystem(int fd, const struct stat &info)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return QString();
    for (const PseudoFileSystem &pseudo : PseudoFileSystems) {
        if (static_cast<unsigned long>(fs.f_type) == pseudo.magic)
            return QString::fromLatin1(pseudo.name);
    }
    if (static_cast<unsigned long>(fs.f_type) == TmpfsMagic && mountType(info.st_dev) == "devtmpfs")
        return QStringLiteral("devtmpfs");
    return QString();
}

} // namespace

bool openChecked(QFile &file, const QString &path, QString *why)
{
    // O_NONBLOCK: a pipe put in the file's place since it was looked at must not hang the
    // open; a regular file reads as it always does.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info;
    QString refused;
    if (::fstat(fd, &info) != 0)
        refused = QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        refused = QStringLiteral(" is not a regular file (a pipe, a socket or a device)");
    else if (const QString pseudo = pseudoFileSystem(fd, info); !pseudo.isEmpty())
        refused =
            QStringLiteral(" is a file of the kernel's %1, not a file of the user's").arg(pseudo);
    if (!refused.isEmpty()) {
        ::close(fd);
        *why = refused;
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *why = QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace regularfile
