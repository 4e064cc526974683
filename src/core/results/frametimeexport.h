#pragma once

#include "os/machinefacts.h"
#include "queue/jobqueue.h"
#include "results/mangohudlog.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A job's frames written as other tools write theirs (MangoHud's rows with the sensors' readings
// of the second each frame falls in), so that those tools read them as they
// are: MangoHud's log (FlightlessSomething and mangoplot take it), PresentMon 1.x's CSV
// (CapFrameX reads it) and CapFrameX's JSON capture.

enum class FrameTimeFormat
{
    MangoHud,   // one log per run
    PresentMon, // one CSV per run
    CapFrameX   // one capture per job, with its runs
};

// The format a name on the command line stands for ("mangohud", "presentmon", "capframex");
// none for another name.
std::optional<FrameTimeFormat> frameTimeFormatNamed(const QString &name);

struct FrameTimeExportFile
{
    QString name; // the file's name as its tool would name it, with the job and run
    QByteArray bytes;
};

// The files of a job with recorded frame times (none without); number is the job's number in
// its queue, counted from 1, so that the names of two jobs of one second stay apart.
QList<FrameTimeExportFile> frameTimeExport(const QueuedJob &job, int number,
                                           FrameTimeFormat format, const MachineFacts &machine);

// MangoHud's system line of this machine's facts (ram in kB, as MangoHud gives it).
MangoHudSystem mangoHudSystem(const MachineFacts &machine);
