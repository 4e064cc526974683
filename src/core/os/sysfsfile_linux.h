#pragma once

// Reading the small attribute files of sysfs and procfs without waiting: a pipe in an
// attribute's place (a crafted tree under QUILLMARK_SYSFS_ROOT) must not block, and anything
// but a regular file is not read.
#include <QByteArray>
#include <QString>

namespace sysfs {

// The attribute opened read-only and non-blocking; -1 when it is not there or no regular
// file.
int openAttribute(const QString &path);

// At most size bytes of an open attribute from its start; empty when it cannot be read.
QByteArray attributeText(int fd, qsizetype size);

// The first bytes of a small attribute file (a name, a uevent): a few KiB at the most.
QByteArray smallFile(const QString &path, qsizetype size = 4096);

// The first line of an attribute, trimmed; empty when it cannot be read.
QString firstLine(const QString &path);

} // namespace sysfs
