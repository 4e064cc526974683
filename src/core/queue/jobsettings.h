#pragma once

// Every setting of a job as one row: the history column it is recorded in, its field there,
// and whether it belongs to the job's settings as compared (baselines, variants). The history's
// header and records, the baselines' key and the job's settings key all loop over the rows.
#include "queue/benchmarkjob.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Where a setting's column stands in the results history.
enum class HistoryPlace
{
    Lead,     // before the description: the game
    Settings, // after the description, before the status
    Variant,  // at the end of the record: the variant columns, added last
};

struct JobSetting
{
    QString historyColumn;
    HistoryPlace place = HistoryPlace::Settings;
    // The setting's field in the history: the stored value as the history writes it.
    std::function<QString(const BenchmarkJob &)> historyField;
    // Part of the job's settings as compared; false for what only follows from the others or
    // does not change what is measured (where the demo lies, screenshots).
    bool compared = true;
};

// Every setting, in the order of its place and then of the history's columns.
const QList<JobSetting> &jobSettings();

// The history columns of the settings at one place, in order.
QStringList jobSettingHistoryColumns(HistoryPlace place);

// The history fields of a job's settings at one place, in the order of their columns.
QStringList jobSettingHistoryFields(const BenchmarkJob &job, HistoryPlace place);

// The history columns of the compared settings, the variant's among them: a baseline must
// have run the same settings the same way.
QStringList comparedSettingColumns();

// A launch variant's environment lines as one field, ";" between them, that reads back to the
// same lines: a ";" inside a line is written "\;", and the backslashes right before a ";" or
// at the end of a line but the last are doubled (as a Windows command line writes them before
// a quote). Every other backslash stays, so a field of lines without ";" is the lines joined,
// as older records wrote them.
QString environmentField(const QStringList &lines);
QStringList environmentFieldLines(QStringView field);
