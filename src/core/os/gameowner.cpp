#include "os/processprobe.h"

namespace proc {

bool isLaunchedBy(ProcessId pid, const GameOwner &owner)
{
    const std::optional<StartClock> started = processStartTime(pid);
    return started && *started >= owner.launch && isOwnUser(pid) &&
           namesPathInside(pid, owner.gameFolder);
}

} // namespace proc
