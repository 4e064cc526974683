#pragma once

#include <QByteArray>
#include <QString>

// Writing a whole file so that a reader, a crash or a power cut sees the old file or the new
// one, never a part of either: the bytes go into a new file beside it, are pushed to the disk
// and renamed over it, and the folder's entry follows.
namespace atomicfile {

// Writes bytes as the file at path; false, with the system's reason in *error (without the
// path, which the caller names as it names the file), when it could not.
bool write(const QString &path, const QByteArray &bytes, QString *error);

} // namespace atomicfile
