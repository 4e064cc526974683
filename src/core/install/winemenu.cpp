/*
 * Turns the bytes of a Wine menu entry into a prefix, a program and a working folder, and from
 * these finds the game's folder. Text passes through two layers of unescaping in a fixed order:
 * first the string escapes of the entry's value, then the quoting rules that split the command
 * into words. The words are then read from left to right: environment assignments, the Wine
 * program, its arguments. Missing parts stay empty rather than raising an error, so callers test
 * for empty strings.
 */
#include "install/winemenu.h"

#include "install/findcommon.h"

#include <QDir>
#include <QStringList>

namespace {

// The value of a key of the [Desktop Entry] group, its string escapes (\s \n \t \r \\) undone.
QString entryValue(const QList<QByteArray> &lines, const QByteArray &key)
{
    bool inEntry = false;
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        // Matching the key with its '=' keeps a longer key that begins with the same letters from
        // being taken.
        if (!inEntry || !line.startsWith(QByteArray(key + '=')))
            continue;
        const QString value = QString::fromUtf8(line.mid(key.size() + 1));
        QString text;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            // A backslash that ends the value has nothing to escape and is kept as it is.
            if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
                text += c;
                continue;
            }
            const QChar next = value.at(++i);
            if (next == QLatin1Char('s'))
                text += QLatin1Char(' ');
            else if (next == QLatin1Char('n'))
                text += QLatin1Char('\n');
            else if (next == QLatin1Char('t'))
                text += QLatin1Char('\t');
            else if (next == QLatin1Char('r'))
                text += QLatin1Char('\r');
            else if (next == QLatin1Char('\\'))
                text += QLatin1Char('\\');
            else // not a string escape: kept for the quoting rules
                text += QString(c) + next;
        }
        return text;
    }
    return QString();
}

} // namespace

// Four backslashes in the file arrive here as two, since entryValue has halved them, and leave as
// one when unquoted.
QStringList execWords(const QString &exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                     QStringLiteral("\"`$\\").contains(exec.at(i + 1)))
                word += exec.at(++i);
            else
                word += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            // Set at the quote itself, so that "" still gives a word, an empty one.
            inWord = true;
        } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            word += exec.at(++i);
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no space after it to end it; an unclosed quote ends here too.
    if (inWord)
        words << word;
    return words;
}

WineMenuEntry parseWineMenuEntry(const QByteArray &bytes)
{
    WineMenuEntry entry;
    const QList<QByteArray> lines = bytes.split('\n');
    const QStringList words = execWords(entryValue(lines, "Exec"));
    qsizetype at = 0;
    if (at < words.size() && words.at(at) == QLatin1String("env"))
        ++at;
    for (; at < words.size() && words.at(at).contains(QLatin1Char('=')); ++at) {
        // Section 1 onwards keeps any further '=' in the path: WINEPREFIX=/a=b gives /a=b.
        if (words.at(at).startsWith(QLatin1String("WINEPREFIX=")))
            entry.prefix = words.at(at).section(QLatin1Char('='), 1);
    }
    if (entry.prefix.isEmpty())
        return entry;
    // The Wine program, then the program it starts.
    for (++at; at < words.size(); ++at) {
        const QString &word = words.at(at);
        if (word == QLatin1String("/Unix") && at + 1 < words.size()) {
            // The word after /Unix is taken without translation through the prefix.
            entry.program = words.at(at + 1);
            break;
        }
        const QString lower = word.toLower();
        // Passed over before the .exe test, which would otherwise take start.exe for the program.
        if (lower.endsWith(QLatin1String("start.exe")))
            continue;
        if (lower.endsWith(QLatin1String(".exe"))) {
            entry.program = findcommon::unixPathInPrefix(word, entry.prefix);
            break;
        }
        // A .lnk leaves program empty, so gameFolder has to rely on workingDir.
        if (lower.endsWith(QLatin1String(".lnk")))
            break;
    }
    entry.workingDir = entryValue(lines, "Path");
    return entry;
}

QString WineMenuEntry::gameFolder() const
{
    QString folder = findcommon::folderOfExecutable(program);
    // A shortcut's working folder: the game's Bin32 or Bin64.
    if (folder.isEmpty() && !workingDir.isEmpty())
        folder = findcommon::folderOfExecutable(QDir::cleanPath(workingDir) +
                                                QStringLiteral("/Crysis.exe"));
    // The working folder is given through dosdevices/c:, a link to drive_c.
    return folder.isEmpty() ? folder : findcommon::canonical(folder);
}
