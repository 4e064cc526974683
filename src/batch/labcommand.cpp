#include "labcommand.h"

#include "os/atomicfile.h"
#include "os/terminaltext.h"
#include "outputpaths.h"
#include "report/labreport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// The history files a path names: the file itself, or every "results.csv" below a folder, in
// name order (results/<host>/results.csv as a lab's runs bring them home). What is found is
// read as a regular file or refused, whatever it is.
QStringList historyFiles(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return {path};
    QStringList files;
    QDirIterator found(path, {QStringLiteral("results.csv")},
                       QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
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
    QList<NamedPath> inputs;
    for (const QString &file : std::as_const(files))
        inputs.append({QStringLiteral("a results history given to --history"), file});
    if (const QString clash = outputOverInput({{QStringLiteral("--report"), reportPath}}, inputs);
        !clash.isEmpty()) {
        err << "quillmark-batch: " << clash << '\n';
        return 2;
    }
    const LabReport report = labReportOfFiles(files);
    for (const QString &note : report.notes)
        err << "quillmark-batch: --history " << oneLine(note) << '\n';
    if (report.historiesRead == 0) {
        err << "quillmark-batch: no history could be read; no lab report was written\n";
        return 2;
    }
    QString why;
    if (!atomicfile::write(reportPath, labReportHtml(report), &why)) {
        err << "quillmark-batch: cannot write " << reportPath << ": " << why << '\n';
        return 1;
    }
    out << "Lab report: " << QDir::toNativeSeparators(QFileInfo(reportPath).absoluteFilePath())
        << " (" << labReportCounts(report) << ")\n";
    if (!report.notes.isEmpty()) {
        err << "quillmark-batch: the lab report leaves out what is named above\n";
        return 1;
    }
    return 0;
}
