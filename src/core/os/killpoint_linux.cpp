// The end a kill -9 gives: no handler runs, no buffer is flushed, no file is closed.
#include "os/killpoint.h"

#include <csignal>
#include <unistd.h>

namespace killpoint {

void killNow()
{
    ::kill(::getpid(), SIGKILL);
}

} // namespace killpoint
