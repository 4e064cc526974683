#pragma once

// A look at the machine as a run begins, for what makes results unsteady: a processor clock
// that is not held at its fastest, a machine on battery, other programs at work, little free
// memory. It blocks nothing: started with the run, it reads the other programs' load over
// LoadWindowMs while the first job starts, and its findings come at the first tick after.
#include "os/powerstate.h"
#include "os/processload.h"
#include "queue/jobfigures.h"

#include <QStringList>

#include <optional>
#include <vector>

// Below this much free memory the game may have to wait for the disk.
constexpr qint64 LowMemoryMiB = 2048;

// One line per finding, none for a machine ready to run.
QStringList machineFindings(const PowerState &power, const RunLoad &others);

class MachineCheck
{
public:
    static constexpr qint64 LoadWindowMs = 3000;

    // Begins the check: the process table now.
    void start();
    // At a tick: the findings once LoadWindowMs have passed since start(), once; nothing
    // before that and after.
    std::optional<QStringList> poll();

private:
    bool active = false;
    qint64 startMs = 0;
    std::vector<proc::ProcessCpu> before;
};
