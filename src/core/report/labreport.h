#pragma once

// The results of several machines side by side: the records of their results histories
// grouped by the settings they ran. A machine is the history file its records came from and
// the machine facts they recorded (processor, graphics adapter and driver, memory, system,
// Wine build, and the name a lab's run gave it): records of two files are never one machine,
// whatever they claim, and a file whose records name the same machine as another file's is
// marked so. The histories come from other machines and are read as outside input: a file
// that cannot be read, text that is no record and figures that are no frame rates are named
// in the report's notes, and the rest is reported.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class HistoryTable;
struct ForeignHistory;

// One machine as its records describe it.
struct LabMachine
{
    QString cpu;
    QString graphics;
    QString graphicsDriver;
    QString memoryMib;
    QString os;
    QString kernel;
    QString wineVersion;
    QString name;       // given by the lab's run; empty for a machine that was not named
    QString source;     // the history file its records came from
    QStringList sameAs; // other files whose records name the same machine facts
    QString newestAt;   // its newest record's end, as the history has it
    bool stale = false; // newestAt is more than a day before the newest of the report
};

// A machine's latest finished record of one set of settings.
struct LabResult
{
    int machine = 0; // in LabReport::machines
    double mean = 0;
    double minimum = 0;
    double maximum = 0;
    double spreadPercent = 0; // the runs' standard deviation over their mean
    int runs = 0;
    std::optional<double> low1; // the mean of the runs' 1 % lows, when frame times were kept
    QString endedAt;
    qint64 endedSeconds = 0; // endedAt since the epoch, UTC
};

// One set of settings and every machine's result, the fastest first.
struct LabSettings
{
    QString game;
    QString description;
    QList<LabResult> results;
};

struct LabReport
{
    QDateTime createdAt;
    QList<LabMachine> machines;  // "Machine 1" is the first
    QStringList names;           // each machine's name as shown (labMachineName)
    QList<LabSettings> compared; // found on two machines or more
    QList<LabSettings> single;   // found on one machine only
    QStringList notes;           // what of the histories was not read or not used, and why
    int historiesRead = 0;       // the files whose records were read
};

// A history and where it came from. Lines of the file taken out before it was read shift
// the lines records are named by: a record at line firstUnreadLine or later of the table
// stands unreadLines further down in the file.
struct LabHistory
{
    QString source;
    const HistoryTable *table = nullptr;
    int firstUnreadLine = 0;
    int unreadLines = 0;
};

// The finished records of the histories, by settings and machine.
LabReport labReport(const QList<LabHistory> &histories);

// The lab report of history files, read one at a time. A file that cannot be read, or is no
// results history, is left out and named in the notes; so are its records that cannot be
// used. Without a single readable file the report has no machines.
LabReport labReportOfFiles(const QStringList &files);

// "2 machines, 1 setting side by side, 1 on one machine only".
QString labReportCounts(const LabReport &report);

// The report as one self-contained page, as the run report is.
QByteArray labReportHtml(const LabReport &report);

// The machine's name when it has one no other machine of the report has ("lab-2"); else
// "Machine 2", or "lab-2 (Machine 2)" for one of two machines of that name. Names count as
// one when they differ only in case, compatibility forms or invisible formatting characters.
QString labMachineName(const LabReport &report, int machine);

// Outside text as the report shows it: at most MostShownCharacters, a longer text cut and
// saying so.
constexpr int MostShownCharacters = 200;
QString labShownText(const QString &text);
