#pragma once

#include "results/historyreader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <unordered_map>
#include <vector>

// A fact recorded beside a job's settings that differs between two records, such as the
// graphics driver: "graphics driver 535.1 -> 545.2".
struct FactChange
{
    QString label; // "graphics driver"
    QString before;
    QString after;
};

// The record a finished job is compared with.
struct Baseline
{
    bool found = false;
    qsizetype record = -1;     // its place in the history it was found in
    QString endedAt;           // as the history has it: "2026-12-14T21:14:03+01:00"
    QList<double> frameRates;  // per run its mean was taken over
    QList<FactChange> changes; // what differs from the job's own record; empty: nothing known
};

// Whether a baseline must come from the same processor and graphics adapter. Another
// machine's history (a colleague's file) is compared with AnyMachine.
enum class MachineMatch
{
    SameMachine,
    AnyMachine
};

// The baseline of a finished job is the most recent "Finished" record that ended before it,
// with the same job settings (game, level, timedemo, every quality level, anti-aliasing,
// resolution, DirectX level, vsync, runs, time of day, console lines) and, for SameMachine,
// the same processor and graphics adapters. A record whose time cannot be read, or that has
// no frame rates, is never a baseline.
//
// The history is indexed once; each look-up then costs one hash look-up.
class BaselineFinder
{
public:
    explicit BaselineFinder(HistoryTable history, MachineMatch match = MachineMatch::SameMachine);

    // The columns the index reads of every record: a history read for them alone
    // (HistoryTable::readFile(path, indexedColumns(match))) is indexed fastest.
    static QStringList indexedColumns(MachineMatch match);

    const HistoryTable &history() const { return table; }

    // The baseline of a job given as its own history record: fields named by header (as
    // historyHeader() and historyRecord() give them, or a row of another history).
    Baseline find(const QStringList &header, const QStringList &fields) const;

    // How long each finished record with the job's settings took (its "duration_s"), in ms,
    // oldest first; records without the column are passed over.
    QList<qint64> durationsMs(const QStringList &header, const QStringList &fields) const;

    // Takes a record written after the history was read (a job that finished during this
    // run) as a candidate too. It counts as the record after the last one read, and so on.
    void add(const QStringList &header, const QStringList &fields);

private:
    struct Candidate
    {
        qint64 endedAt; // seconds since the epoch, UTC
        qsizetype record;
    };

    struct NamedRecord
    {
        QStringList header;
        QStringList fields;
    };

    // A job's settings as the index compares them: each key column's text, and each run of
    // neighbouring key columns joined by commas, in UTF-8.
    struct JobKey
    {
        std::vector<std::string> fields;
        std::vector<std::string> runs;
        quint64 hash = 0;
    };

    // The hash of a job's settings: equal settings hash alike, and the records found by a
    // hash are checked field by field (sameSettings).
    JobKey keyOf(const QStringList &header, const QStringList &fields) const;
    quint64 keyOf(qsizetype record) const;
    bool sameSettings(qsizetype record, const JobKey &job) const;
    // The finished records of a job's settings, oldest first; only those of its hash (for
    // checking one at a time) or only those checked.
    const std::vector<Candidate> *hashedAlike(const JobKey &job) const;
    std::vector<Candidate> candidatesOf(const QStringList &header, const QStringList &fields) const;
    std::optional<QString> value(qsizetype record, const QString &name) const;

    HistoryTable table;
    std::vector<NamedRecord> added;
    // Runs of key columns that stand side by side in the history's header, as places.
    std::vector<std::pair<int, int>> keyRuns;
    QStringList keyNames;
    // The finished records by the hash of their settings, oldest first.
    std::unordered_map<quint64, std::vector<Candidate>> finished;
};

// The facts compared between a baseline and a job, by history column. A column a record
// does not have is unknown; so is an empty field, except where empty is a fact of its own
// ("none": no Wine, no launch wrapper, no environment values). Unknown against a value is
// not a change: it cannot be told.
struct ComparedFact
{
    QLatin1String column;
    QLatin1String label;
    bool emptyMeansNone;
};
const QList<ComparedFact> &comparedFacts();

// The history columns that make up a job's settings, for the baseline.
const QStringList &jobSettingColumns();

// Each record's value of every comparedFacts() column, in that order; nothing for a column
// the record does not have.
using FactValues = std::vector<std::optional<QString>>;

// What differs among comparedFacts().
QList<FactChange> factChanges(const FactValues &before, const FactValues &after);

// Seconds since the epoch of a time as the history writes it ("2024-05-01T21:14:03+02:00",
// "...Z"); false in *ok when the text is not such a time.
qint64 historyTimeSeconds(QStringView text, bool *ok);

// The frame rates of a "run_fps" field ("48.54;48.84"); none when any is not a number.
QList<double> runFrameRates(const QString &field);
