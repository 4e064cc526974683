#include "framecapturecommand.h"

#include "outputpaths.h"

#include "os/atomicfile.h"
#include "os/machinefacts.h"
#include "queue/jobqueue.h"
#include "results/capturereport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

bool writeTo(const QString &path, const QByteArray &bytes, QTextStream &err)
{
    QString why;
    if (atomicfile::write(path, bytes, &why))
        return true;
    err << "quillmark-batch: "
        << QCoreApplication::translate("Quillmark", "cannot write %1: %2")
               .arg(QDir::toNativeSeparators(path), why)
        << '\n';
    return false;
}

} // namespace

int readFrameTimesCommand(const QStringList &paths, const QString &jsonPath, QTextStream &out,
                          QTextStream &err)
{
    QList<NamedPath> inputs;
    for (const QString &path : paths)
        inputs.append({QStringLiteral("a capture to read"), path});
    if (const QString clash = outputOverInput({{QStringLiteral("--json"), jsonPath}}, inputs);
        !clash.isEmpty()) {
        err << "quillmark-batch: " << clash << '\n';
        return 2;
    }
    bool allRead = true;
    QJsonArray captures;
    for (const QString &path : paths) {
        const FrameCapture capture = readFrameCapture(path);
        const QString shown = QDir::toNativeSeparators(path);
        if (capture.ok())
            out << captureSummary(shown, capture);
        else
            err << "quillmark-batch: " << captureSummary(shown, capture);
        allRead = allRead && capture.ok();
        captures.append(captureJson(path, capture));
    }
    out.flush();
    err.flush();
    bool written = true;
    if (!jsonPath.isEmpty())
        written = writeTo(jsonPath, QJsonDocument(captures).toJson(), err);
    return allRead && written ? 0 : 1;
}

bool writeJobFrameTimes(const QString &dir, FrameTimeFormat format, const JobQueue &jobs,
                        QTextStream &out, QTextStream &err)
{
    if (!QDir().mkpath(dir)) {
        err << "quillmark-batch: "
            << QCoreApplication::translate("Quillmark", "cannot make the folder %1")
                   .arg(QDir::toNativeSeparators(dir))
            << '\n';
        return false;
    }
    bool written = true;
    int files = 0;
    const QList<QueuedJob> &all = jobs.all();
    for (qsizetype i = 0; i < all.size(); ++i) {
        for (const FrameTimeExportFile &file :
             frameTimeExport(all.at(i), int(i + 1), format, machineFacts())) {
            const bool ok = writeTo(QDir(dir).filePath(file.name), file.bytes, err);
            written = written && ok;
            files += ok ? 1 : 0;
        }
    }
    out << QCoreApplication::translate("Quillmark", "Frame times: %1 (%n files)", nullptr, files)
               .arg(QDir::toNativeSeparators(QFileInfo(dir).absoluteFilePath()))
        << '\n';
    return written;
}
