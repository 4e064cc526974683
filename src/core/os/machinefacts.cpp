#include "os/machinefacts.h"

#include "os/launchcommand.h"

#include <QHash>
#include <QRegularExpression>

namespace {

MachineFacts &gatheredFacts()
{
    static MachineFacts facts = machine::gather();
    return facts;
}

} // namespace

const MachineFacts &machineFacts()
{
    return gatheredFacts();
}

void setMachineName(const QString &name)
{
    gatheredFacts().name = name;
}

QString wineVersionFor(const QString &executablePath)
{
    // The same rule that starts the game decides whether Wine runs it.
    const LaunchCommand command = launchCommandFor(executablePath, {});
    if (command.program == executablePath)
        return QString();
    static QHash<QString, QString> versions;
    const auto known = versions.constFind(command.program);
    if (known != versions.constEnd())
        return *known;
    const QString version = machine::askWineVersion(command.program);
    versions.insert(command.program, version);
    return version;
}

namespace machinetext {

namespace {

// "KEY=value" lines of a shell-style file; the value loses one pair of quotes.
QString osReleaseValue(const QString &text, const QString &key)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(key + QLatin1Char('=')))
            continue;
        QString value = line.mid(key.size() + 1).trimmed();
        if (value.size() >= 2 &&
            (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))) &&
            value.endsWith(value.front())) {
            value = value.mid(1, value.size() - 2);
        }
        return value;
    }
    return QString();
}

// "key<tab>: value" lines of /proc/cpuinfo and /proc/meminfo.
QString colonValue(const QString &text, const QString &key)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.left(colon).trimmed() == key)
            return line.mid(colon + 1).trimmed();
    }
    return QString();
}

} // namespace

QString osName(const QString &osRelease)
{
    const QString pretty = osReleaseValue(osRelease, QStringLiteral("PRETTY_NAME"));
    if (!pretty.isEmpty())
        return pretty;
    const QString name = osReleaseValue(osRelease, QStringLiteral("NAME"));
    const QString version = osReleaseValue(osRelease, QStringLiteral("VERSION"));
    return QString(name + QLatin1Char(' ') + version).trimmed();
}

QString cpuModel(const QString &cpuinfo)
{
    for (const char *key : {"model name", "Hardware", "Processor", "cpu model"}) {
        const QString value = colonValue(cpuinfo, QString::fromLatin1(key));
        if (!value.isEmpty())
            return value.simplified();
    }
    return QString();
}

QString memoryMib(const QString &meminfo)
{
    static const QRegularExpression kilobytes(QStringLiteral("^(\\d+)\\s*kB$"));
    const QRegularExpressionMatch match =
        kilobytes.match(colonValue(meminfo, QStringLiteral("MemTotal")));
    if (!match.hasMatch())
        return QString();
    return QString::number(match.captured(1).toLongLong() / 1024);
}

QString displayAdapters(const QString &lspciOutput)
{
    // "01:00.0 VGA compatible controller: NVIDIA Corporation GA104 [GeForce RTX 3070]"
    static const QRegularExpression adapter(
        QStringLiteral("^\\S+\\s+(?:VGA compatible|3D|Display) controller:\\s*(.+)$"));
    QStringList found;
    for (const QString &line : lspciOutput.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = adapter.match(line.trimmed());
        if (match.hasMatch())
            found << match.captured(1).trimmed();
    }
    return found.join(QStringLiteral("; "));
}

QString nvidiaVersion(const QString &procText)
{
    static const QRegularExpression version(
        QStringLiteral("NVRM version:.*?Kernel Module\\s+(?:for \\S+\\s+)?(\\d+(?:\\.\\d+)+)"));
    return version.match(procText).captured(1);
}

QString dpkgVersion(const QByteArray &status, const QByteArray &package)
{
    // Paragraphs of "Field: value" lines, separated by blank lines.
    const QByteArray start = "Package: " + package + '\n';
    qsizetype at = status.startsWith(start) ? 0 : status.indexOf(QByteArray('\n' + start));
    if (at < 0)
        return QString();
    qsizetype end = status.indexOf("\n\n", at + 1);
    if (end < 0)
        end = status.size();
    const QByteArray paragraph = status.mid(at, end - at);
    if (!paragraph.contains("\nStatus: install ok installed"))
        return QString();
    const qsizetype version = paragraph.indexOf("\nVersion: ");
    if (version < 0)
        return QString();
    const qsizetype lineEnd = paragraph.indexOf('\n', version + 1);
    return QString::fromUtf8(paragraph.mid(version + 10, lineEnd < 0 ? -1 : lineEnd - version - 10))
        .trimmed();
}

QString graphicsDriver(const QStringList &driversWithVersions, bool usesMesa,
                       const QString &mesaVersion)
{
    QStringList parts = driversWithVersions;
    parts.removeDuplicates();
    if (usesMesa && !mesaVersion.isEmpty())
        parts << QStringLiteral("Mesa ") + mesaVersion;
    return parts.join(QStringLiteral("; "));
}

namespace {

bool isVersionChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '-' || c == '_' || c == '+';
}

// The run of version characters at from, when it has one of 1 to 64 characters and ends as
// given (a NUL, or a character that is none of them).
QByteArrayView versionAt(QByteArrayView bytes, qsizetype from, bool endsWithNul)
{
    qsizetype end = from;
    while (end < bytes.size() && end - from <= 64 && isVersionChar(bytes.at(end)))
        ++end;
    if (end == from || end - from > 64)
        return {};
    if (endsWithNul && (end >= bytes.size() || bytes.at(end) != '\0'))
        return {};
    return bytes.sliced(from, end - from);
}

} // namespace

QString mesaVersionIn(QByteArrayView library)
{
    static const QByteArrayView marker("Mesa ");
    for (qsizetype at = library.indexOf(marker); at >= 0;
         at = library.indexOf(marker, at + marker.size())) {
        const qsizetype from = at + marker.size();
        if (from >= library.size() || library.at(from) < '0' || library.at(from) > '9')
            continue;
        QByteArrayView version = versionAt(library, from, false);
        // "22.3.6" of "Mesa 22.3.6%s" and "Mesa 22.3.6 (LLVM ...)": digits and dots, with a
        // tag such as "-devel" or "-rc2" after them.
        if (version.count('.') >= 1)
            return QString::fromLatin1(version);
    }
    return QString();
}

QString dxvkVersionIn(QByteArrayView dll)
{
    static const QByteArrayView marker("DXVK: \0", 7);
    for (qsizetype at = dll.indexOf(marker); at >= 0;
         at = dll.indexOf(marker, at + marker.size())) {
        // The version string follows, aligned: past the NULs that pad it.
        qsizetype from = at + marker.size();
        while (from < dll.size() && from - at < 64 && dll.at(from) == '\0')
            ++from;
        if (from < dll.size() && dll.at(from) == 'v') {
            const QByteArrayView version = versionAt(dll, from + 1, true);
            if (!version.isEmpty())
                return QStringLiteral("v") + QString::fromLatin1(version);
        }
    }
    return QString();
}

bool isVkd3dProton(QByteArrayView dll)
{
    return dll.indexOf(QByteArrayView("vkd3d-proton")) >= 0;
}

QString protonVersionName(const QString &versionFile)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{1,20} ([\\x21-\\x7e]{1,64})$"));
    const QRegularExpressionMatch match = shape.match(versionFile.trimmed());
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace machinetext
