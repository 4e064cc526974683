#include "os/powerstate.h"

#include <QRegularExpression>

QString sysfsRoot()
{
    QString root = qEnvironmentVariable("QUILLMARK_SYSFS_ROOT");
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root.isEmpty() ? QStringLiteral("/sys") : root;
}

namespace powertext {

std::optional<qint64> availableMib(const QString &meminfo)
{
    static const QRegularExpression line(QStringLiteral("^MemAvailable:\\s+(\\d+)\\s*kB"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(meminfo);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong() / 1024;
}

} // namespace powertext
