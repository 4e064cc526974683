#include "results/historyfile.h"

#include "os/atomicfile.h"
#include "os/filesync.h"
#include "os/freename.h"
#include "results/csvfields.h"
#include "results/historylayout.h"
#include "results/historymend.h"
#include "results/historyreader.h"

#include <QDateTime>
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

// Replaces the file with bytes in one piece: a crash leaves the old file or the new one.
bool replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QString why;
    return atomicfile::write(path, bytes, &why) || fail(error, path, why);
}

// Where the file as it stood is kept before text that reads as no record is taken out of it:
// beside it, named for the time ("results-before-repair-20261216-053012.csv").
QString keptCopyPath(const QString &path)
{
    const QFileInfo info(path);
    return freeTimeStampedPath(
        info.dir().filePath(info.completeBaseName() + QStringLiteral("-before-repair-")),
        info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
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

    // The file is read through once per program run: what stands after its last whole
    // record is put right here, before anything is appended behind it.
    if (!tailChecked) {
        const QByteArray content = file.readAll();
        const MendedHistory mended = mendedHistory(content);
        if (mended.firstUnreadLine > 0 && !keepCopy(content, mended, error))
            return false;
        // A file with other columns keeps them; one without some of ours gets them.
        const HistoryTable table = HistoryTable::fromBytes(mended.bytes);
        fileHeader = historylayout::mergedHeader(table.header(), headerFields);
        const bool widen = !table.header().isEmpty() && fileHeader != table.header();
        if (mended.changed || widen) {
            file.close();
            const QByteArray bytes =
                widen ? historylayout::widened(table, fileHeader) : mended.bytes;
            if (!replaceFile(filePath, bytes, error))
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

// Text that reads as no record is about to be taken out: the file as it stands is kept
// beside it first, and the notice says where.
bool HistoryFile::keepCopy(const QByteArray &content, const MendedHistory &mended, QString *error)
{
    const QString copy = keptCopyPath(filePath);
    if (!replaceFile(copy, content, error))
        return false;
    const QString what =
        mended.unreadLines > 1
            ? QStringLiteral("line %1 and the %2 lines after it could not be read as records")
                  .arg(mended.firstUnreadLine)
                  .arg(mended.unreadLines - 1)
            : QStringLiteral("line %1 could not be read as a record").arg(mended.firstUnreadLine);
    notice = QStringLiteral("%1: %2 (a quote that is never closed, or a record cut off while it "
                            "was written). Taken out, so that the records after it read again; "
                            "the file as it was is kept as %3.")
                 .arg(QDir::toNativeSeparators(filePath), what, QDir::toNativeSeparators(copy));
    return true;
}
