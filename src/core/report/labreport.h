#pragma once

// The results of several machines side by side: the records of their results histories
// grouped by the settings they ran, each machine told apart by the machine the history
// recorded (processor, graphics adapter and driver, memory, system, Wine build), never by
// the file's name.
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
    QStringList sources; // the history files its records came from

    bool operator==(const LabMachine &other) const
    {
        return cpu == other.cpu && graphics == other.graphics &&
               graphicsDriver == other.graphicsDriver && memoryMib == other.memoryMib &&
               os == other.os && kernel == other.kernel && wineVersion == other.wineVersion;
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

// The report as one self-contained page, as the run report is.
QByteArray labReportHtml(const LabReport &report);

// "Machine 2".
QString labMachineName(int machine);
