#include "results/historyfile.h"

#include "os/filesync.h"
#include "results/csvfields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool fail(QString *error, const QString &path, const QString &why)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

} // namespace

HistoryFile::HistoryFile(const QString &path, const QStringList &header)
    : filePath(path), headerFields(header)
{}

bool HistoryFile::append(const QStringList &fields, QString *error)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, folder, QStringLiteral("the folder cannot be created"));

    const bool existed = QFileInfo::exists(filePath);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadWrite))
        return fail(error, filePath, file.errorString());

    // The file is read through once per program run: a record cut off by a crash of an
    // earlier run is dropped here.
    if (!tailChecked) {
        const qsizetype complete = csv::completeRecordsLength(file.readAll());
        if (complete < file.size() && !file.resize(complete))
            return fail(error, filePath, file.errorString());
        tailChecked = true;
    }

    QByteArray bytes;
    if (file.size() == 0)
        bytes += csv::record(headerFields).toUtf8();
    bytes += csv::record(fields).toUtf8();

    const bool written =
        file.seek(file.size()) && file.write(bytes) == bytes.size() && filesync::syncFile(file);
    if (!written) {
        tailChecked = false; // a part of the record may have reached the file
        return fail(error, filePath, file.errorString());
    }
    if (!existed)
        filesync::syncFolder(folder);
    return true;
}
