// The process table from /proc. A process counts as the game when the file name of its
// executable is "crysis.exe" or "crysis64.exe" in any letter case. Under Wine the
// executable is Wine's loader; then the Windows program name that Wine gives the process
// (the file name of its first argument, then its process name) is compared instead.
//
// The search runs once a second over every process of the machine, so a process that is
// not the game costs one readlink of its executable link and nothing else: no allocation,
// no file opened. Paths are built relative to an open /proc directory.
#include "os/processes.h"
#include "os/procfs_linux.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace proc {

namespace {

bool isWineLoader(std::string_view name)
{
    return name == "wine" || name == "wine64" || name == "wine-preloader" ||
           name == "wine64-preloader" || name == "wineloader";
}

ssize_t readSome(int fd, char *buf, std::size_t size)
{
    ssize_t n;
    do {
        n = ::read(fd, buf, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// "<pid>/<file>" relative to /proc, built in place.
class EntryPath
{
public:
    explicit EntryPath(const char *pidName)
    {
        length = std::size_t(std::snprintf(text, sizeof text, "%s/", pidName));
    }
    const char *file(const char *name)
    {
        std::snprintf(text + length, sizeof text - length, "%s", name);
        return text;
    }

private:
    char text[64];
    std::size_t length = 0;
};

// Whether the last component of the process's first argument is a game executable name.
// The argument is read in chunks and only its last component is kept, so an argument of
// any length is handled without allocating.
bool firstArgumentIsGame(int procFd, const char *cmdlinePath)
{
    const int fd = ::openat(procFd, cmdlinePath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[1024];
    char name[16];              // longer than any name compared
    std::size_t nameLength = 0; // may grow past sizeof name; such a name cannot match
    bool argumentEnded = false;
    while (!argumentEnded) {
        const ssize_t n = readSome(fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = chunk[i];
            if (c == '\0') {
                argumentEnded = true;
                break;
            }
            if (c == '\\' || c == '/') {
                nameLength = 0;
                continue;
            }
            if (nameLength < sizeof name)
                name[nameLength] = c;
            ++nameLength;
        }
    }
    ::close(fd);
    return nameLength <= sizeof name && isGameExecutableName(std::string_view(name, nameLength));
}

// Whether the process name (at most 15 characters, as the kernel keeps it) is a game
// executable name.
bool processNameIsGame(int procFd, const char *commPath)
{
    const int fd = ::openat(procFd, commPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[64];
    const ssize_t n = readSome(fd, buf, sizeof buf);
    ::close(fd);
    if (n <= 0)
        return false;
    std::size_t length = std::size_t(n);
    while (length > 0 && (buf[length - 1] == '\n' || buf[length - 1] == '\0'))
        --length;
    return isGameExecutableName(std::string_view(buf, length));
}

// Reads the process's executable link. The stack buffer holds every path the kernel
// hands out on common systems; a longer one is read again into a growing string.
class ExecutableReader
{
public:
    // The link target, or an empty view when the link cannot be read: the process is
    // gone or is a zombie (its memory, and with it the executable, is released when it
    // exits), it is a kernel thread, or it is not ours to inspect.
    std::string_view read(int procFd, const char *linkPath)
    {
        ssize_t n = ::readlinkat(procFd, linkPath, buffer, sizeof buffer);
        if (n < 0)
            return {};
        if (std::size_t(n) < sizeof buffer)
            return std::string_view(buffer, std::size_t(n));
        for (std::size_t size = 2 * sizeof buffer;; size *= 2) {
            spill.resize(size);
            n = ::readlinkat(procFd, linkPath, spill.data(), size);
            if (n < 0)
                return {};
            if (std::size_t(n) < size)
                return std::string_view(spill.data(), std::size_t(n));
        }
    }

private:
    char buffer[4096];
    std::string spill;
};

bool isGame(int procFd, const char *pidName, ExecutableReader &reader)
{
    EntryPath path(pidName);
    std::string_view name = fileNamePart(reader.read(procFd, path.file("exe")));
    if (name.empty())
        return false;
    // An executable replaced or removed since the start reads as "<path> (deleted)".
    constexpr std::string_view deleted = " (deleted)";
    if (name.size() > deleted.size() && name.substr(name.size() - deleted.size()) == deleted)
        name.remove_suffix(deleted.size());
    if (isGameExecutableName(name))
        return true;
    if (!isWineLoader(name))
        return false;
    return firstArgumentIsGame(procFd, path.file("cmdline")) ||
           processNameIsGame(procFd, path.file("comm"));
}

} // namespace

ProcessId findGameProcess()
{
    return findGameProcessIf({});
}

ProcessId findGameProcessIf(const std::function<bool(ProcessId)> &accept)
{
    DIR *dir = ::opendir("/proc");
    if (!dir)
        return 0;
    const int procFd = ::dirfd(dir);
    ExecutableReader reader;
    ProcessId found = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isPidName(entry->d_name) || !isGame(procFd, entry->d_name, reader))
            continue;
        const ProcessId pid = ProcessId(std::strtoul(entry->d_name, nullptr, 10));
        if (!accept || accept(pid)) {
            found = pid;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool isGameProcess(ProcessId pid)
{
    if (pid == 0)
        return false;
    const int procFd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return false;
    char pidName[16];
    std::snprintf(pidName, sizeof pidName, "%u", unsigned(pid));
    ExecutableReader reader;
    const bool game = isGame(procFd, pidName, reader);
    ::close(procFd);
    return game;
}

ProcessDescription describeProcess(ProcessId pid)
{
    ProcessDescription description;
    if (pid == 0)
        return description;
    const std::string entry = "/proc/" + std::to_string(pid) + "/";
    char link[PATH_MAX];
    const ssize_t n = ::readlink((entry + "exe").c_str(), link, sizeof link - 1);
    const std::string executable = n > 0 ? std::string(link, std::size_t(n)) : std::string();
    const std::string_view name = fileNamePart(executable);
    if (!name.empty() && !isWineLoader(name)) {
        description.name = std::string(name);
        description.folder = executable.substr(0, executable.size() - name.size());
        if (description.folder.size() > 1)
            description.folder.pop_back(); // the separator
        return description;
    }
    // Under Wine: the Windows program of the first argument, and the working folder.
    std::FILE *cmdline = std::fopen((entry + "cmdline").c_str(), "rb");
    if (cmdline) {
        std::string first;
        for (int c; (c = std::fgetc(cmdline)) != EOF && c != '\0';)
            first += char(c);
        std::fclose(cmdline);
        description.name = std::string(fileNamePart(first));
    }
    const ssize_t m = ::readlink((entry + "cwd").c_str(), link, sizeof link - 1);
    if (m > 0)
        description.folder.assign(link, std::size_t(m));
    return description;
}

void endProcess(ProcessId pid)
{
    // Ids beyond the range of pid_t would turn negative, and kill() takes a negative id
    // for a whole process group (and -1 for every process we may signal).
    if (pid == 0 || pid > ProcessId(INT_MAX))
        return;
    ::kill(pid_t(pid), SIGKILL);
}

bool endProcessIf(ProcessId pid, const std::function<bool(ProcessId)> &stillOurs)
{
    if (pid == 0 || pid > ProcessId(INT_MAX))
        return false;
    // A pidfd names the process it was opened for and no other: once that process has
    // ended, signals through it fail, even when its id has been given to a new process.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (pidfd < 0) {
        // Kernels before 5.3 have none: the check and the signal are as close as they can be.
        if (errno != ENOSYS || !stillOurs(pid))
            return false;
        return ::kill(pid_t(pid), SIGKILL) == 0;
    }
    const bool ended =
        stillOurs(pid) && ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) == 0;
    ::close(pidfd);
    return ended;
}

} // namespace proc
