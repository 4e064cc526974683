/*
 * Starts programs by fork and exec in two ways: one leaves a copy of the running executable behind
 * on its own, the other stays with its child until that ends. Both build the argument vector
 * before forking, so the child only has to set up its streams and exec. Children leave through
 * _exit, which skips the exit handlers and stdio buffers inherited from the parent.
 */
#include "standin_spawn.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace standin {

bool spawnDetachedCopy(const std::vector<std::string> &arguments, const char *marker)
{
    // The same file as the running process, so the copy carries the same name.
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    // readlink adds no terminator and cuts a long path silently, so a completely filled buffer is
    // treated as failure.
    if (length <= 0 || std::size_t(length) >= self.size())
        return false;
    self.resize(std::size_t(length));

    std::vector<char *> argv;
    argv.push_back(self.data());
    // execv takes non-const pointers, hence the copies. They must not be changed once argv points
    // into them.
    std::vector<std::string> copies = arguments;
    for (std::string &argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Fork twice: the middle child exits at once, so the copy belongs to init and this
    // process can quit without leaving a zombie behind.
    const pid_t middle = ::fork();
    if (middle < 0)
        return false;
    if (middle == 0) {
        ::setsid();
        // The copy belongs to the new session without leading it, so it cannot gain a controlling
        // terminal.
        const pid_t copy = ::fork();
        if (copy == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            ::setenv(marker, "1", 1);
            ::execv(self.c_str(), argv.data());
            ::_exit(127);
        }
        ::_exit(copy < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait; only then is it repeated.
    while (::waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long runChild(const std::vector<std::string> &command, int *exitCode)
{
    *exitCode = -1;
    if (command.empty())
        return 0;
    std::vector<std::string> copies = command;
    std::vector<char *> argv;
    for (std::string &argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return 0;
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 0;
    }
    // A child ended by a signal has no exit code, so the -1 set at the start remains.
    if (WIFEXITED(status))
        *exitCode = WEXITSTATUS(status);
    return long(child);
}

} // namespace standin
