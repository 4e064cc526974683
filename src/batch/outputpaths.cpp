#include "outputpaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path of the file path leads to: the file's own when it exists, else its folder's
// (links followed) and its name.
QString fileBehind(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

} // namespace

QString outputOverInput(const QList<NamedPath> &outputs, const QList<NamedPath> &inputs)
{
    for (const NamedPath &output : outputs) {
        if (output.path.isEmpty())
            continue;
        const QString written = fileBehind(output.path);
        for (const NamedPath &input : inputs) {
            if (!input.path.isEmpty() && fileBehind(input.path) == written) {
                return QStringLiteral("%1 %2 is %3 (%4); choose another file")
                    .arg(output.what, QDir::toNativeSeparators(output.path), input.what,
                         QDir::toNativeSeparators(input.path));
            }
        }
    }
    return QString();
}
