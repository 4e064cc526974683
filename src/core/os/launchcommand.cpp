#include "os/launchcommand.h"

#include "os/terminaltext.h"

#include <algorithm>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString commandProgram(const QString &commandLine)
{
    const QStringList parts = QProcess::splitCommand(commandLine);
    return parts.isEmpty() ? QString() : parts.first();
}

QString findProgram(const QString &program)
{
    if (program.isEmpty())
        return QString();
    if (program.contains(QLatin1Char('/')) || QFileInfo(program).isAbsolute()) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

LaunchCommand wrappedCommand(const LaunchCommand &command, const QString &through, QString *missing)
{
    return wrappedCommand(command, QProcess::splitCommand(through), missing);
}

LaunchCommand wrappedCommand(const LaunchCommand &command, const QStringList &through,
                             QString *missing)
{
    QStringList parts = through;
    if (parts.isEmpty())
        return command;
    const QString program = findProgram(parts.first());
    if (program.isEmpty()) {
        if (missing)
            *missing = parts.first();
        return command;
    }
    parts.removeFirst();
    return {program, parts + QStringList{command.program} + command.arguments};
}

bool quotesClosed(const QString &commandLine)
{
    bool inQuote = false;
    int quotes = 0;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            quotes = quotes == 2 ? 0 : quotes + 1;
            continue;
        }
        if (quotes == 1)
            inQuote = !inQuote;
        quotes = 0;
    }
    if (quotes == 1)
        inQuote = !inQuote;
    return !inQuote;
}

namespace {

bool plainShellWord(const QString &word)
{
    static const QString plain = QStringLiteral("_@%+=:,./-");
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || plain.contains(c);
    });
}

// $'...' with each character oneLine() shows escaped (the controls, the direction controls,
// the separators) written as its UTF-8 bytes.
QString escapedShellWord(const QString &word)
{
    QString out = QStringLiteral("$'");
    for (const QChar c : word) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            out += QLatin1Char('\\') + c;
        else if (oneLine(QString(c)) != QString(c)) {
            // As its UTF-8 bytes: bash writes \u only in a locale that can, \x in any.
            for (const char byte : QString(c).toUtf8())
                out += QStringLiteral("\\x%1").arg(int(quint8(byte)), 2, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out + QLatin1Char('\'');
}

QString shellWord(const QString &word)
{
    if (plainShellWord(word))
        return word;
    if (oneLine(word) != word)
        return escapedShellWord(word);
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString shellLine(const QStringList &words)
{
    QStringList shown;
    for (const QString &word : words)
        shown << shellWord(word);
    return shown.join(QLatin1Char(' '));
}
