#include "results/baseline.h"

#include "queue/jobsettings.h"
#include "results/bytematch.h"
#include "results/foreignhistory.h"
#include "results/historycolumns.h"
#include "results/meanruns.h"
#include "results/runstats.h"

#include <QDate>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

namespace {

QStringList keyColumns(MachineMatch match)
{
    QStringList columns = jobSettingColumns();
    if (match == MachineMatch::SameMachine)
        columns << historycolumn::cpu << historycolumn::graphics;
    return columns;
}

// The digits of text[at, at + count) as a number; -1 when one is not a digit.
int digits(QStringView text, qsizetype at, int count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + int(c - u'0');
    }
    return value;
}

QString shownFact(const std::optional<QString> &value, bool emptyMeansNone)
{
    if (value->isEmpty() && emptyMeansNone)
        return QStringLiteral("none");
    return *value;
}

bool isKnown(const std::optional<QString> &value, bool emptyMeansNone)
{
    return value && (emptyMeansNone || !value->isEmpty());
}

} // namespace

const QStringList &jobSettingColumns()
{
    static const QStringList columns = comparedSettingColumns();
    return columns;
}

const QList<ComparedFact> &comparedFacts()
{
    static const QList<ComparedFact> facts = {
        {historycolumn::graphicsDriver, QLatin1String("graphics driver"), false},
        {QLatin1String("kernel"), QLatin1String("kernel"), false},
        {QLatin1String("wine_version"), QLatin1String("Wine"), true},
        // The software stack: an empty field is one that could not be told (a game Steam
        // started through a Proton of its choice), so no change.
        {historycolumn::protonVersion, QLatin1String("Proton"), false},
        {historycolumn::dxvkVersion, QLatin1String("DXVK"), false},
        {historycolumn::vkd3dProton, QLatin1String("VKD3D-Proton"), false},
        {historycolumn::launchWrapper, QLatin1String("launch wrapper"), true},
        {historycolumn::environmentNames, QLatin1String("environment"), true},
        {historycolumn::quillmarkVersion, QLatin1String("Quillmark"), false},
        {QLatin1String("os"), QLatin1String("operating system"), false},
        {QLatin1String("memory_mib"), QLatin1String("memory MiB"), false},
    };
    return facts;
}

QList<FactChange> factChanges(const FactValues &before, const FactValues &after)
{
    QList<FactChange> changes;
    const QList<ComparedFact> &facts = comparedFacts();
    for (qsizetype i = 0; i < facts.size(); ++i) {
        const bool none = facts.at(i).emptyMeansNone;
        const std::optional<QString> old =
            std::size_t(i) < before.size() ? before[std::size_t(i)] : std::optional<QString>();
        const std::optional<QString> now =
            std::size_t(i) < after.size() ? after[std::size_t(i)] : std::optional<QString>();
        if (!isKnown(old, none) || !isKnown(now, none) || *old == *now)
            continue;
        changes << FactChange{facts.at(i).label, shownFact(old, none), shownFact(now, none)};
    }
    return changes;
}

qint64 historyTimeSeconds(QStringView text, bool *ok)
{
    *ok = false;
    // 2024-05-01T21:14:03+02:00
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2),
              second = digits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 ||
        text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u'T' || text.at(13) != u':' ||
        text.at(16) != u':' || hour > 23 || minute > 59 || second > 60)
        return 0;
    const QDate date(year, month, day);
    if (!date.isValid())
        return 0;
    int offset = 0;
    const QStringView zone = text.mid(19);
    if (zone == u"Z") {
        offset = 0;
    } else {
        const int zoneHours = digits(zone, 1, 2), zoneMinutes = digits(zone, 4, 2);
        if (zone.size() != 6 || (zone.at(0) != u'+' && zone.at(0) != u'-') || zone.at(3) != u':' ||
            zoneHours < 0 || zoneMinutes < 0)
            return 0;
        offset = (zoneHours * 60 + zoneMinutes) * 60 * (zone.at(0) == u'-' ? -1 : 1);
    }
    *ok = true;
    const qint64 days = date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}

QList<double> runFrameRates(const QString &field)
{
    if (field.trimmed().isEmpty())
        return {};
    return frameRates(field.split(QLatin1Char(';')));
}

QStringList BaselineFinder::indexedColumns(MachineMatch match)
{
    return keyColumns(match) << historycolumn::status << historycolumn::endedAt;
}

namespace {

// Runs of columns that stand side by side in a header, each as its first and last place; a
// column a header lacks (-1) is a run of its own.
std::vector<std::pair<int, int>> columnRuns(const QList<int> &columns)
{
    std::vector<std::pair<int, int>> runs;
    for (int column : columns) {
        if (!runs.empty() && column >= 0 && runs.back().second >= 0 &&
            column == runs.back().second + 1)
            runs.back().second = column;
        else
            runs.emplace_back(column, column);
    }
    return runs;
}

// Whether bytes hold a quote or an apostrophe, eight at a time: fields without them decode to
// their own bytes (not quoted, not marked against spreadsheet formulas).
bool holdsQuoteOrMark(QByteArrayView bytes)
{
    const char *at = bytes.data();
    const char *end = at + bytes.size();
    for (; end - at >= 8; at += 8) {
        const quint64 word = qFromLittleEndian<quint64>(at);
        if (bytematch::equalBytes(word, '"') | bytematch::equalBytes(word, '\''))
            return true;
    }
    for (; at < end; ++at) {
        if (*at == '"' || *at == '\'')
            return true;
    }
    return false;
}

quint64 mixed(quint64 hash, std::string_view text)
{
    return (hash ^ std::hash<std::string_view>()(text)) * 0x100000001B3ULL;
}

} // namespace

quint64 BaselineFinder::keyOf(qsizetype record) const
{
    quint64 hash = 0;
    std::string joined;
    for (const auto &[first, last] : keyRuns) {
        // A run's fields, as their bytes where they decode to themselves: its commas stand
        // between them as in joined below.
        const QByteArrayView from = table.rawField(record, first);
        const QByteArrayView to = last == first ? from : table.rawField(record, last);
        if (from.data() && to.data()) {
            const QByteArrayView run(from.data(), to.data() + to.size() - from.data());
            if (!holdsQuoteOrMark(run)) {
                hash = mixed(hash, std::string_view(run.data(), std::size_t(run.size())));
                continue;
            }
        }
        // Else field by field: only a field with a quote or a mark is decoded.
        joined.clear();
        for (int column = first; column <= last; ++column) {
            if (column != first)
                joined += ',';
            const QByteArrayView raw = table.rawField(record, column);
            if (raw.data() && !holdsQuoteOrMark(raw))
                joined.append(raw.data(), std::size_t(raw.size()));
            else
                joined += table.field(record, column).toStdString();
        }
        hash = mixed(hash, joined);
    }
    return hash;
}

BaselineFinder::BaselineFinder(HistoryTable history, MachineMatch match)
    : table(std::move(history)), keyNames(keyColumns(match))
{
    QList<int> keys;
    for (const QString &name : keyNames)
        keys << table.column(name);
    keyRuns = columnRuns(keys);
    const int status = table.column(historycolumn::status);
    const int endedAt = table.column(historycolumn::endedAt);

    for (qsizetype record = 0; record < table.size(); ++record) {
        if (recordStatus(table, record, status) != StatusFinished)
            continue;
        bool ok = false;
        // The time is plain ASCII: widened on the stack rather than decoded.
        const QByteArrayView rawTime = table.rawField(record, endedAt);
        char16_t time[32];
        const qsizetype timeLength = std::min(rawTime.size(), qsizetype(std::size(time)));
        std::copy_n(rawTime.data(), timeLength, time);
        const qint64 seconds = historyTimeSeconds(QStringView(time, timeLength), &ok);
        if (!ok)
            continue;
        finished[keyOf(record)].push_back({seconds, record});
    }
    // Oldest first; records of the same second in the order of the file.
    for (auto &entry : finished) {
        std::stable_sort(
            entry.second.begin(), entry.second.end(),
            [](const Candidate &a, const Candidate &b) { return a.endedAt < b.endedAt; });
    }
}

namespace {

// A field of a record given as its fields named by header; nothing when header lacks it.
std::optional<QString> namedValue(const QStringList &header, const QStringList &fields,
                                  const QString &name)
{
    const qsizetype at = header.indexOf(name);
    if (at < 0)
        return std::nullopt;
    return at < fields.size() ? fields.at(at) : QString();
}

} // namespace

BaselineFinder::JobKey BaselineFinder::keyOf(const QStringList &header,
                                             const QStringList &fields) const
{
    JobKey key;
    qsizetype name = 0;
    for (const auto &[first, last] : keyRuns) {
        std::string joined;
        for (int column = first; column <= last; ++column, ++name) {
            if (column != first)
                joined += ',';
            key.fields.push_back(
                namedValue(header, fields, keyNames.at(name)).value_or(QString()).toStdString());
            joined += key.fields.back();
        }
        key.hash = mixed(key.hash, joined);
        key.runs.push_back(std::move(joined));
    }
    return key;
}

bool BaselineFinder::sameSettings(qsizetype record, const JobKey &job) const
{
    if (record >= table.size()) {
        const NamedRecord &extra = added.at(std::size_t(record - table.size()));
        for (qsizetype name = 0; name < keyNames.size(); ++name) {
            // A column the record lacks reads as empty, as the records were indexed.
            const QString text =
                namedValue(extra.header, extra.fields, keyNames.at(name)).value_or(QString());
            if (text.toStdString() != job.fields.at(std::size_t(name)))
                return false;
        }
        return true;
    }
    std::size_t name = 0;
    for (std::size_t run = 0; run < keyRuns.size(); ++run) {
        const auto [first, last] = keyRuns.at(run);
        // A run without quotes or marks holds its fields as they read, its commas between
        // them: the joined texts are equal exactly where each field is.
        const QByteArrayView from = table.rawField(record, first);
        const QByteArrayView to = last == first ? from : table.rawField(record, last);
        if (from.data() && to.data()) {
            const QByteArrayView bytes(from.data(), to.data() + to.size() - from.data());
            if (!holdsQuoteOrMark(bytes)) {
                if (std::string_view(bytes.data(), std::size_t(bytes.size())) != job.runs.at(run))
                    return false;
                name += std::size_t(last - first + 1);
                continue;
            }
        }
        for (int column = first; column <= last; ++column, ++name) {
            if (table.field(record, column).toStdString() != job.fields.at(name))
                return false;
        }
    }
    return true;
}

const std::vector<BaselineFinder::Candidate> *BaselineFinder::hashedAlike(const JobKey &job) const
{
    const auto candidates = finished.find(job.hash);
    return candidates == finished.cend() ? nullptr : &candidates->second;
}

std::vector<BaselineFinder::Candidate> BaselineFinder::candidatesOf(const QStringList &header,
                                                                    const QStringList &fields) const
{
    std::vector<Candidate> same;
    const JobKey job = keyOf(header, fields);
    if (const std::vector<Candidate> *candidates = hashedAlike(job)) {
        for (const Candidate &candidate : *candidates) {
            if (sameSettings(candidate.record, job))
                same.push_back(candidate);
        }
    }
    return same;
}

std::optional<QString> BaselineFinder::value(qsizetype record, const QString &name) const
{
    if (record >= table.size()) {
        const NamedRecord &extra = added.at(std::size_t(record - table.size()));
        return namedValue(extra.header, extra.fields, name);
    }
    const int column = table.column(name);
    if (column < 0)
        return std::nullopt;
    return table.field(record, column);
}

QList<qint64> BaselineFinder::durationsMs(const QStringList &header,
                                          const QStringList &fields) const
{
    QList<qint64> times;
    for (const Candidate &candidate : candidatesOf(header, fields)) {
        bool ok = false;
        const qint64 seconds = value(candidate.record, historycolumn::durationSeconds)
                                   .value_or(QString())
                                   .toLongLong(&ok);
        if (ok && seconds >= 0)
            times << seconds * 1000;
    }
    return times;
}

void BaselineFinder::add(const QStringList &header, const QStringList &fields)
{
    if (statusOfText(namedValue(header, fields, historycolumn::status).value_or(QString())) !=
        StatusFinished)
        return;
    bool ok = false;
    const qint64 seconds = historyTimeSeconds(
        namedValue(header, fields, historycolumn::endedAt).value_or(QString()), &ok);
    if (!ok)
        return;
    const qsizetype record = table.size() + qsizetype(added.size());
    added.push_back({header, fields});
    std::vector<Candidate> &candidates = finished[keyOf(header, fields).hash];
    const auto at = std::upper_bound(
        candidates.begin(), candidates.end(), seconds,
        [](qint64 time, const Candidate &candidate) { return time < candidate.endedAt; });
    candidates.insert(at, {seconds, record});
}

Baseline BaselineFinder::find(const QStringList &header, const QStringList &fields) const
{
    Baseline baseline;
    bool ok = false;
    const qint64 endedAt = historyTimeSeconds(
        namedValue(header, fields, historycolumn::endedAt).value_or(QString()), &ok);
    if (!ok)
        return baseline;
    // Newest first, each checked only when it is reached: the first usable one ends the search.
    const JobKey job = keyOf(header, fields);
    const std::vector<Candidate> *candidates = hashedAlike(job);
    if (!candidates)
        return baseline;
    for (auto it = candidates->crbegin(); it != candidates->crend(); ++it) {
        if (it->endedAt >= endedAt || !sameSettings(it->record, job))
            continue;
        // The runs its mean was taken over: a warm-up run it left out is no part of it.
        const QList<double> rates = countedRunValues(
            runFrameRates(value(it->record, historycolumn::runFps).value_or(QString())),
            value(it->record, historycolumn::meanRuns).value_or(QString()));
        // Figures that are no frame rates (a hand-edited or damaged record) compare with
        // nothing: their mean would be infinite, or a negative rate would read as slower.
        if (rates.isEmpty() || std::any_of(rates.cbegin(), rates.cend(), [](double rate) {
                return !(rate > 0 && rate <= MostFrameRate);
            }))
            continue;
        baseline.found = true;
        baseline.record = it->record;
        baseline.endedAt = value(it->record, historycolumn::endedAt).value_or(QString());
        baseline.frameRates = rates;
        break;
    }
    if (!baseline.found)
        return baseline;

    FactValues before, after;
    for (const ComparedFact &fact : comparedFacts()) {
        before.push_back(value(baseline.record, fact.column));
        after.push_back(namedValue(header, fields, fact.column));
    }
    baseline.changes = factChanges(before, after);
    return baseline;
}
