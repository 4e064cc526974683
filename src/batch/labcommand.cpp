#include "labcommand.h"

#include "os/atomicfile.h"
#include "report/labreport.h"
#include "results/historyreader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <deque>

namespace {

// The history files a path names: the file itself, or every "results.csv" below a folder, in
// name order (results/<host>/results.csv as a lab's runs bring them home).
QStringList historyFiles(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return {path};
    QStringList files;
    QDirIterator found(path, {QStringLiteral("results.csv")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        files << found.next();
    files.sort();
    return files;
}

} // namespace

int labReportCommand(const QStringList &historyPaths, const QString &reportPath, QTextStream &out,
                     QTextStream &err)
{
    std::deque<HistoryTable> tables; // stays in place as it grows
    QList<LabHistory> histories;
    for (const QString &path : historyPaths) {
        if (!QFileInfo::exists(path)) {
            err << "quillmark-batch: --history " << path << ": no such file or folder\n";
            return 2;
        }
        const QStringList files = historyFiles(path);
        if (files.isEmpty()) {
            err << "quillmark-batch: --history " << path << ": the folder holds no results.csv\n";
            return 2;
        }
        for (const QString &file : files) {
            QString why;
            tables.push_back(HistoryTable::readFile(file, &why));
            if (!why.isEmpty()) {
                err << "quillmark-batch: --history " << file << ": " << why << '\n';
                return 2;
            }
            if (tables.back().column(QStringLiteral("fps_mean")) < 0) {
                err << "quillmark-batch: --history " << file
                    << ": not a results history (no fps_mean column)\n";
                return 2;
            }
            histories.append({QDir::toNativeSeparators(file), &tables.back()});
        }
    }
    const LabReport report = labReport(histories);
    QString why;
    if (!atomicfile::write(reportPath, labReportHtml(report), &why)) {
        err << "quillmark-batch: cannot write " << reportPath << ": " << why << '\n';
        return 1;
    }
    out << "Lab report: " << QDir::toNativeSeparators(QFileInfo(reportPath).absoluteFilePath())
        << " (" << report.machines.size() << " machines; " << report.compared.size()
        << " settings side by side, " << report.single.size() << " on one machine only)\n";
    return 0;
}
