#pragma once

// The results of several machines side by side: the records of their results histories
// grouped by the settings they ran, each machine told apart by the machine the history
// recorded (processor, graphics adapter and driver, memory, system, Wine build, and the name
// a lab's run gave it), never by the file's name.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class HistoryTable;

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
    QString name;        // given by the lab's run; empty for a machine that was not named
    QStringList sources; // the history files its records came from

    bool operator==(const LabMachine &other) const
    {
        return cpu == other.cpu && graphics == other.graphics &&
               graphicsDriver == other.graphicsDriver && memoryMib == other.memoryMib &&
               os == other.os && kernel == other.kernel && wineVersion == other.wineVersion &&
               name == other.name;
    }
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
    QList<LabSettings> compared; // found on two machines or more
    QList<LabSettings> single;   // found on one machine only
    QStringList notes;           // the files that could not be read, and why
};

// A history and where it came from.
struct LabHistory
{
    QString source;
    const HistoryTable *table = nullptr;
};

// The finished records of the histories, by settings and machine.
LabReport labReport(const QList<LabHistory> &histories);

// The lab report of history files; none, with the file and why in *error, when one cannot be
// read or is no results history.
std::optional<LabReport> labReportOfFiles(const QStringList &files, QString *error);

// "2 machines, 1 setting side by side, 1 on one machine only".
QString labReportCounts(const LabReport &report);

// The report as one self-contained page, as the run report is.
QByteArray labReportHtml(const LabReport &report);

// The machine's name when it has one no other machine of the report has ("lab-2"); else
// "Machine 2", or "lab-2 (Machine 2)" for one of two machines of that name.
QString labMachineName(const LabReport &report, int machine);
