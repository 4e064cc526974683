#pragma once

#include <sys/types.h>
#include <vector>

// Extra idle processes for the process table: children that block in pause() until they are
// ended. They share one process group, are ended together (SIGKILL to the group) and reaped
// when the object goes, and die with this process if it dies first, so a failing benchmark
// leaves none behind.
class IdleProcesses
{
public:
    explicit IdleProcesses(int count);
    ~IdleProcesses();
    IdleProcesses(const IdleProcesses &) = delete;
    IdleProcesses &operator=(const IdleProcesses &) = delete;

    int count() const { return int(children.size()); }

private:
    void endAll();

    pid_t group = 0;
    std::vector<pid_t> children;
};
