#pragma once

#include "os/host.h"

// The real machine with the runner's own waits: its poll interval and, when given, a
// shorter launch wait for games started directly.
class BatchHost : public Host
{
public:
    BatchHost(int tickMs, int launchWaitMs) : tick(tickMs), launchWait(launchWaitMs) {}

    int tickIntervalMs() override { return tick; }
    int launchWaitMs() override { return launchWait >= 0 ? launchWait : Host::launchWaitMs(); }

private:
    int tick;
    int launchWait;
};
