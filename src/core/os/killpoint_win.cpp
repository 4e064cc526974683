// The end TerminateProcess gives: no handler runs, no buffer is flushed, no file is closed.
#include "os/killpoint.h"

#include <windows.h>

namespace killpoint {

void killNow()
{
    ::TerminateProcess(::GetCurrentProcess(), 137);
}

} // namespace killpoint
