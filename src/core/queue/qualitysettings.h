#pragma once

#include "queue/benchmarkjob.h"

#include <QList>
#include <QString>

// One of the eleven quality settings of a job.
struct QualitySetting
{
    QString name;             // object name of its box, console variable and settings key
    QString historyColumn;    // its column in the results history
    int BenchmarkJob::*level; // its field in the job: a box index, 0 Low to 3 VeryHigh
    int configLine;           // where its line stands among the eleven in the configuration
    QString label;            // the form's label beside its box
};

// The eleven, in the order of their boxes on the form: the order of the letters in a job's
// description and of the columns in the results history.
const QList<QualitySetting> &qualitySettings();

// The same, in the order of their lines in the game's configuration.
QList<QualitySetting> qualitySettingsInConfigOrder();

// The same, sorted by name: the order in which the boxes are filled, set by the overall box
// and kept in the settings store.
QList<QualitySetting> qualitySettingsByName();

// "L", "M", "H", "V" for the quality levels 0 to 3; empty for anything else.
QString qualityLetter(int level);
