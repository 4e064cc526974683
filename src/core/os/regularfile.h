#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Files the program reads from the user's folders (timedemos, the launchers' files, another
// history): only a regular file of a bounded size is read. A pipe in a file's place would
// block the reader for ever, a device such as /dev/zero would never end, and a file of
// gigabytes would exhaust the memory; each is refused with its path and what it is.
namespace regularfile {

constexpr qint64 MostLauncherFileBytes = 64LL * 1024 * 1024;
constexpr qint64 MostTimedemoBytes = 256LL * 1024 * 1024;
constexpr qint64 MostHistoryBytes = 1024LL * 1024 * 1024;

// Why path cannot be read as a regular file of at most limit bytes ("is a folder", "is not a
// regular file (a pipe, a socket or a device)", "is larger than 64 MB"); empty when it can.
// A link is followed: what counts is what it leads to.
QString refusal(const QString &path, qint64 limit);

// The bytes of a regular file of at most limit bytes. For anything else returns nothing and
// says in *error why, naming the path: "<path> is a pipe..." or "<path>: <read error>".
QByteArray read(const QString &path, qint64 limit, QString *error);

// The first count bytes of a regular file, fewer when it is shorter, the file opened as
// openChecked() opens it: a pipe in its place is never waited on. For anything else returns
// nothing and says in *why, as openChecked() does, what stands in the file's place.
QByteArray readStart(const QString &path, qint64 count, QString *why);

// Opens path into file for reading when what opens is a regular file on an ordinary file
// system: never a pipe (without waiting for a writer), a device, or a file of the kernel's
// own file systems (procfs, sysfs, devtmpfs). Otherwise false, with *why the words that
// follow the path: " is not a regular file ...", ": <error>".
bool openChecked(QFile &file, const QString &path, QString *why);

} // namespace regularfile
