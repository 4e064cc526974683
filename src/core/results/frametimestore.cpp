#include "results/frametimestore.h"

#include "os/atomicfile.h"
#include "os/regularfile.h"
#include "results/csvfields.h"
#include "results/historyrecord.h"
#include "results/frametimeexport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace frametimestore {

QString folderOf(const QString &historyPath)
{
    return QFileInfo(historyPath).dir().filePath(FolderName);
}

QStringList keep(const QString &historyPath, const QueuedJob &job, const MachineFacts &machine,
                 QString *error)
{
    QStringList names;
    const QList<FrameTimeExportFile> files =
        frameTimeExport(job, int(job.id), FrameTimeFormat::MangoHud, machine);
    if (files.isEmpty())
        return names;
    const QString folder = folderOf(historyPath);
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make the folder %1").arg(QDir::toNativeSeparators(folder));
        return names;
    }
    for (const FrameTimeExportFile &file : files) {
        QString why;
        if (atomicfile::write(QDir(folder).filePath(file.name), file.bytes, &why))
            names << FolderName + QLatin1Char('/') + file.name;
        else
            *error = QStringLiteral("%1: %2").arg(file.name, why);
    }
    return names;
}

QString pathOf(const QString &historyPath, const QString &name)
{
    const QString clean = QDir::cleanPath(name);
    if (!clean.startsWith(FolderName + QLatin1Char('/')) || clean.contains(QLatin1String("/..")) ||
        QDir::isAbsolutePath(clean) || clean.count(QLatin1Char('/')) != 1)
        return {};
    return QFileInfo(historyPath).dir().filePath(clean);
}

namespace {

QFileInfoList logsOldestFirst(const QString &historyPath)
{
    QFileInfoList logs =
        QDir(folderOf(historyPath)).entryInfoList({QStringLiteral("*-run*.csv")}, QDir::Files);
    // By their time of writing, then by name: the runs of one job in their order.
    std::sort(logs.begin(), logs.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime at = a.lastModified(), bt = b.lastModified();
        return at != bt ? at < bt : a.fileName() < b.fileName();
    });
    return logs;
}

} // namespace

qint64 bytesUsed(const QString &historyPath)
{
    qint64 total = 0;
    for (const QFileInfo &log : logsOldestFirst(historyPath))
        total += log.size();
    return total;
}

QStringList keepAtMost(const QString &historyPath, qint64 mostBytes)
{
    QStringList removed;
    const QFileInfoList logs = logsOldestFirst(historyPath);
    qint64 total = 0;
    for (const QFileInfo &log : logs)
        total += log.size();
    for (const QFileInfo &log : logs) {
        if (total <= mostBytes)
            break;
        if (QFile::remove(log.filePath())) {
            total -= log.size();
            removed << FolderName + QLatin1Char('/') + log.fileName();
        }
    }
    return removed;
}

namespace {

QString ledgerOf(const QString &historyPath)
{
    return QDir(folderOf(historyPath)).filePath(QStringLiteral("removed.csv"));
}

} // namespace

void noteRemoved(const QString &historyPath, const QStringList &names, qint64 mostBytes,
                 const QDateTime &at)
{
    if (names.isEmpty())
        return;
    QFile ledger(ledgerOf(historyPath));
    const bool fresh = !ledger.exists();
    if (!ledger.open(QIODevice::Append))
        return;
    QString text = fresh ? csv::record({QStringLiteral("file"), QStringLiteral("removed_at"),
                                        QStringLiteral("reason")})
                         : QString();
    const QString reason = QStringLiteral("to keep the frame-time files within %1 GB")
                               .arg(QString::number(double(mostBytes) / 1e9, 'g', 6));
    for (const QString &name : names)
        text += csv::record({name, isoTimeWithOffset(at), reason});
    ledger.write(text.toUtf8());
}

QString removalOf(const QString &historyPath, const QString &name)
{
    QString error;
    const QByteArray bytes =
        regularfile::read(ledgerOf(historyPath), regularfile::MostHistoryBytes, &error);
    // The names and reasons hold no comma, and the times none.
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<QByteArray> cells = line.trimmed().split(',');
        if (cells.size() == 3 && QString::fromUtf8(cells.at(0)) == name)
            return QStringLiteral("removed %1 %2")
                .arg(QString::fromUtf8(cells.at(1)), QString::fromUtf8(cells.at(2)));
    }
    return {};
}

} // namespace frametimestore
