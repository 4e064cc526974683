// A small program the process tests start under chosen names:
//   process_helper sleep SECONDS [NAME]     sleeps; with NAME, sets its process name
//   process_helper exec-as PROGRAM ARGV0 ARGS...
//                                           runs PROGRAM with ARGV0 as its first argument
//   process_helper flood MEGABYTES DONEFILE writes MEGABYTES to stdout and to stderr, then
//                                           creates DONEFILE
//   process_helper swarm COUNT              starts COUNT sleeping children, prints "ready",
//                                           then waits to be ended (the children end with it)
//   process_helper churn                    starts and reaps short-lived children until ended
// A sleeping helper ends with the test that started it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int sleepFor(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc > 3)
        ::prctl(PR_SET_NAME, argv[3]);
    const unsigned seconds = unsigned(std::strtoul(argv[2], nullptr, 10));
    if (seconds > 0)
        ::sleep(seconds);
    return 0;
}

int execAs(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    std::vector<char *> arguments(argv + 3, argv + argc);
    arguments.push_back(nullptr);
    ::execv(argv[2], arguments.data());
    std::perror("execv");
    return 127;
}

bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

int flood(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const long megabytes = std::strtol(argv[2], nullptr, 10);
    static char block[1 << 20];
    std::memset(block, 'x', sizeof block);
    for (long i = 0; i < megabytes; ++i) {
        if (!writeAll(STDOUT_FILENO, block, sizeof block) ||
            !writeAll(STDERR_FILENO, block, sizeof block))
            return 1;
    }
    std::FILE *done = std::fopen(argv[3], "w");
    if (!done)
        return 1;
    std::fclose(done);
    return 0;
}

int swarm(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const long count = std::strtol(argv[2], nullptr, 10);
    for (long i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid < 0)
            return 1;
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (;;)
                ::pause();
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

int churn()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (;;) {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(0);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "sleep") == 0)
        return sleepFor(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "exec-as") == 0)
        return execAs(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "flood") == 0)
        return flood(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "swarm") == 0)
        return swarm(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "churn") == 0)
        return churn();
    std::fprintf(stderr, "usage: process_helper sleep|exec-as|flood|swarm|churn ...\n");
    return 2;
}
