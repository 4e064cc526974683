#include "os/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace regularfile {

namespace {

QString sizeText(qint64 bytes)
{
    return bytes >= 1024 * 1024 * 1024 ? QStringLiteral("%1 GB").arg(bytes / (1024 * 1024 * 1024))
                                       : QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
}

} // namespace

QString refusal(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("does not exist");
    if (info.isDir())
        return QStringLiteral("is a folder");
    if (!info.isFile())
        return QStringLiteral("is not a regular file (a pipe, a socket or a device)");
    if (info.size() > limit)
        return QStringLiteral("is larger than %1").arg(sizeText(limit));
    return QString();
}

QByteArray read(const QString &path, qint64 limit, QString *error)
{
    const QString native = QDir::toNativeSeparators(path);
    if (const QString why = refusal(path, limit); !why.isEmpty()) {
        if (error)
            *error = native + QLatin1Char(' ') + why;
        return QByteArray();
    }
    QFile file;
    QString why;
    if (!openChecked(file, path, &why)) {
        if (error)
            *error = native + why;
        return QByteArray();
    }
    // Read at most one byte past the limit: a file that grew since it was looked at is
    // refused all the same.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > limit) {
        if (error) {
            *error = file.error() != QFileDevice::NoError
                         ? native + QStringLiteral(": ") + file.errorString()
                         : native + QStringLiteral(" is larger than ") + sizeText(limit);
        }
        return QByteArray();
    }
    if (error)
        error->clear();
    return bytes;
}

QByteArray readStart(const QString &path, qint64 count, QString *why)
{
    QFile file;
    QString refused;
    if (!openChecked(file, path, &refused)) {
        if (why)
            *why = refused;
        return QByteArray();
    }
    if (why)
        why->clear();
    return file.read(count);
}

} // namespace regularfile
