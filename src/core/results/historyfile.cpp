#include "results/historyfile.h"

#include "os/filesync.h"
#include "results/csvfields.h"
#include "results/historylayout.h"
#include "results/historyreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool fail(QString *error, const QString &path, const QString &why)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

// Replaces the file with bytes in one piece: a crash leaves the old file or the new one.
bool replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, path, file.errorString());
    filesync::syncFolder(QFileInfo(path).absolutePath());
    return true;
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
        const QByteArray content = file.readAll();
        const qsizetype complete = csv::completeRecordsLength(content);
        if (complete < file.size() && !file.resize(complete))
            return fail(error, filePath, file.errorString());
        // A file with other columns keeps them; one without some of ours gets them.
        const HistoryTable table = HistoryTable::fromBytes(content.left(complete));
        fileHeader = historylayout::mergedHeader(table.header(), headerFields);
        if (!table.header().isEmpty() && fileHeader != table.header()) {
            file.close();
            if (!replaceFile(filePath, historylayout::widened(table, fileHeader), error))
                return false;
            if (!file.open(QIODevice::ReadWrite))
                return fail(error, filePath, file.errorString());
        }
        tailChecked = true;
    }

    QByteArray bytes;
    if (file.size() == 0)
        bytes += csv::record(fileHeader).toUtf8();
    bytes += csv::record(historylayout::fieldsInOrder(fileHeader, headerFields, fields)).toUtf8();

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
