#pragma once

// The CPU time every process of the machine has used so far, read in one pass, so that two
// readings tell which processes worked in between. Without Qt, like the process table.
#include "os/processes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace proc {

struct ProcessCpu
{
    ProcessId pid = 0;
    ProcessId parent = 0;
    std::uint64_t start = 0; // its start on the start-time clock: with pid, who it is
    std::uint64_t cpuMs = 0; // user and kernel time so far
    std::string name;        // the short name the system keeps (Linux: comm, 15 characters)
};

// Every process that could be read; those that went away meanwhile are left out.
std::vector<ProcessCpu> processCpuTimes();

// This program's own process id.
ProcessId ownProcessId();

} // namespace proc
