#include "idleprocesses.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

IdleProcesses::IdleProcesses(int count)
{
    children.reserve(std::size_t(count));
    const pid_t parent = ::getpid();
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            endAll();
            std::exit(1);
        }
        if (child == 0) {
            // Only async-signal-safe calls from here on.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(0);
            ::setpgid(0, group);
            for (;;)
                ::pause();
        }
        // Set from both sides, so the group is right whichever runs first.
        ::setpgid(child, group);
        if (group == 0)
            group = child;
        children.push_back(child);
    }
}

IdleProcesses::~IdleProcesses()
{
    endAll();
}

void IdleProcesses::endAll()
{
    if (group != 0)
        ::kill(-group, SIGKILL);
    for (const pid_t child : children) {
        ::kill(child, SIGKILL); // in case it had not joined the group yet
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    children.clear();
    group = 0;
}
