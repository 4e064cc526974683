// The Linux process watch as a command, for checking it against programs run by Wine:
// "find_game_process PID" prints 1 when that process is a game process, else 0;
// "find_game_process PID end" then ends it.
#include "os/processes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const auto pid = proc::ProcessId(std::strtoul(argv[1], nullptr, 10));
    const bool game = proc::isGameProcess(pid);
    std::printf("%d\n", game ? 1 : 0);
    if (game && argc > 2 && std::strcmp(argv[2], "end") == 0)
        proc::endProcess(pid);
    return 0;
}
