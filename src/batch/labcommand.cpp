#include "labcommand.h"

#include "os/atomicfile.h"
#include "report/labreport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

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
    QStringList files;
    for (const QString &path : historyPaths) {
        if (!QFileInfo::exists(path)) {
            err << "quillmark-batch: --history " << path << ": no such file or folder\n";
            return 2;
        }
        const QStringList found = historyFiles(path);
        if (found.isEmpty()) {
            err << "quillmark-batch: --history " << path << ": the folder holds no results.csv\n";
            return 2;
        }
        files << found;
    }
    QString why;
    const std::optional<LabReport> report = labReportOfFiles(files, &why);
    if (!report) {
        err << "quillmark-batch: --history " << why << '\n';
        return 2;
    }
    if (!atomicfile::write(reportPath, labReportHtml(*report), &why)) {
        err << "quillmark-batch: cannot write " << reportPath << ": " << why << '\n';
        return 1;
    }
    out << "Lab report: " << QDir::toNativeSeparators(QFileInfo(reportPath).absoluteFilePath())
        << " (" << labReportCounts(*report) << ")\n";
    return 0;
}
