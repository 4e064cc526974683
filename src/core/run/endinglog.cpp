#include "run/endinglog.h"

#include "os/atomicfile.h"
#include "os/filesync.h"
#include "os/regularfile.h"
#include "results/historycolumns.h"
#include "results/historyfile.h"
#include "results/historyreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

QJsonArray textArray(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

QStringList textsOf(const QJsonValue &value)
{
    QStringList texts;
    for (const QJsonValue &text : value.toArray())
        texts << text.toString();
    return texts;
}

std::optional<LoggedEnding> endingOf(const QByteArray &line)
{
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    LoggedEnding ending;
    ending.header = textsOf(object.value(QStringLiteral("header")));
    ending.record = textsOf(object.value(QStringLiteral("record")));
    const int id = int(ending.header.indexOf(historycolumn::recordId));
    if (id < 0 || ending.record.size() != ending.header.size() || ending.record.at(id).isEmpty() ||
        !parseJournalRow(object.value(QStringLiteral("row")).toObject(), &ending.row, nullptr))
        return std::nullopt;
    ending.recordId = ending.record.at(id);
    return ending;
}

// The ids of the records the history holds.
QSet<QString> recordIds(const QString &historyPath)
{
    const HistoryTable table =
        HistoryTable::readFile(historyPath, {QString(historycolumn::recordId)});
    const int column = table.column(historycolumn::recordId);
    QSet<QString> ids;
    for (qsizetype record = 0; column >= 0 && record < table.size(); ++record)
        ids.insert(table.field(record, column));
    return ids;
}

bool holdsRecord(const JournalRow &row, const QString &recordId)
{
    return std::any_of(row.attempts.begin(), row.attempts.end(),
                       [&](const JobEnding &attempt) { return attempt.recordId == recordId; });
}

// The journal with every logged row it lacks put in the place of the row it was; whether any
// was.
bool takeEndings(RunJournal &journal, const QList<LoggedEnding> &endings)
{
    bool changed = false;
    for (const LoggedEnding &ending : endings) {
        const auto row = std::find_if(journal.rows.begin(), journal.rows.end(),
                                      [&](const JournalRow &r) { return r.id == ending.row.id; });
        if (row == journal.rows.end()) {
            journal.rows.append(ending.row);
            changed = true;
        } else if (!holdsRecord(*row, ending.recordId)) {
            *row = ending.row;
            changed = true;
        }
    }
    return changed;
}

} // namespace

QString endingLogPath(const QString &journalPath)
{
    return journalPath + QStringLiteral(".endings");
}

QByteArray endingLine(const JournalRow &row, const QStringList &header, const QStringList &record)
{
    const QJsonObject object{{QStringLiteral("row"), journalRowObject(row)},
                             {QStringLiteral("header"), textArray(header)},
                             {QStringLiteral("record"), textArray(record)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

bool logEnding(const QString &path, const QByteArray &line, bool fresh, QString *error)
{
    QString why;
    if (fresh || !QFileInfo::exists(path)) {
        if (atomicfile::write(path, line, &why))
            return true;
    } else {
        QFile file(path);
        if (file.open(QIODevice::Append) && file.write(line) == line.size() &&
            filesync::syncFile(file))
            return true;
        why = file.errorString();
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

QList<LoggedEnding> readEndingLog(const QString &path)
{
    QString why;
    const QByteArray bytes = regularfile::read(path, MostJournalBytes, &why);
    QList<LoggedEnding> endings;
    for (const QByteArray &line : bytes.split('\n')) {
        if (std::optional<LoggedEnding> ending = endingOf(line))
            endings.append(std::move(*ending));
    }
    return endings;
}

void settleEndingLog(const QString &journalPath, const QString &historyPath)
{
    const QString log = endingLogPath(journalPath);
    if (!QFileInfo::exists(log))
        return;
    const QList<LoggedEnding> endings = readEndingLog(log);
    if (!endings.isEmpty()) {
        // The history first: a crash before the journal is rewritten settles the log again,
        // and finds these records there.
        QSet<QString> recorded = recordIds(historyPath);
        bool allRecorded = true;
        for (const LoggedEnding &ending : endings) {
            if (recorded.contains(ending.recordId))
                continue;
            if (HistoryFile(historyPath, ending.header).append(ending.record))
                recorded.insert(ending.recordId);
            else
                allRecorded = false;
        }
        QString why;
        RunJournal journal;
        const QByteArray bytes = regularfile::read(journalPath, MostJournalBytes, &why);
        if (why.isEmpty() && parseJournal(bytes, &journal, &why) && takeEndings(journal, endings))
            writeJournalFile(journalPath, journal, nullptr);
        // A record the history would not take stays logged for the next time.
        if (!allRecorded)
            return;
    }
    QFile::remove(log);
}
