// The process table from /proc. A process counts as the game when the file name of its
// executable is "crysis.exe" or "crysis64.exe" in any letter case. Under Wine the
// executable is Wine's loader; then the Windows program name that Wine gives the process
// (its first argument, then its process name) is compared instead.
#include "run/processes.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace proc {

namespace {

bool isWineLoader(std::string_view name)
{
    return name == "wine" || name == "wine64" || name == "wine-preloader" ||
           name == "wine64-preloader" || name == "wineloader";
}

// Reads a small /proc file of the process into buf; returns the number of bytes read.
std::size_t readProcFile(const char *path, char *buf, std::size_t size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    ssize_t n;
    do {
        n = ::read(fd, buf, size);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    return n > 0 ? std::size_t(n) : 0;
}

bool wineProgramMatches(const char *pidDir)
{
    char path[320];
    char buf[4096];
    std::snprintf(path, sizeof path, "%s/cmdline", pidDir);
    std::size_t n = readProcFile(path, buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = '\0';
        const std::string_view first(buf, std::strlen(buf));
        if (isGameExecutableName(fileNamePart(first)))
            return true;
    }
    std::snprintf(path, sizeof path, "%s/comm", pidDir);
    n = readProcFile(path, buf, sizeof buf - 1);
    while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\0'))
        --n;
    return n > 0 && isGameExecutableName(std::string_view(buf, n));
}

// The target of /proc/<pid>/exe, growing the buffer for paths of any length.
bool readExecutable(const char *linkPath, std::string &target)
{
    std::size_t size = 512;
    for (;;) {
        target.resize(size);
        const ssize_t n = ::readlink(linkPath, target.data(), size);
        if (n < 0)
            return false; // gone, a zombie, a kernel thread, or not ours to read
        if (std::size_t(n) < size) {
            target.resize(std::size_t(n));
            return true;
        }
        size *= 2;
    }
}

bool isPidName(const char *name)
{
    if (*name == '\0')
        return false;
    for (const char *c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

} // namespace

ProcessId findGameProcess()
{
    DIR *dir = ::opendir("/proc");
    if (!dir)
        return 0;
    ProcessId found = 0;
    std::string target;
    char pidDir[300];
    char linkPath[320];
    while (const dirent *entry = ::readdir(dir)) {
        if (!isPidName(entry->d_name))
            continue;
        std::snprintf(pidDir, sizeof pidDir, "/proc/%s", entry->d_name);
        std::snprintf(linkPath, sizeof linkPath, "%s/exe", pidDir);
        if (!readExecutable(linkPath, target))
            continue;
        std::string_view name = fileNamePart(target);
        // A replaced executable reads as "<path> (deleted)".
        constexpr std::string_view deleted = " (deleted)";
        if (name.size() > deleted.size() && name.substr(name.size() - deleted.size()) == deleted) {
            name.remove_suffix(deleted.size());
        }
        if (isGameExecutableName(name) || (isWineLoader(name) && wineProgramMatches(pidDir))) {
            found = ProcessId(std::strtoul(entry->d_name, nullptr, 10));
            break;
        }
    }
    ::closedir(dir);
    return found;
}

void endProcess(ProcessId pid)
{
    if (pid == 0)
        return;
    ::kill(pid_t(pid), SIGKILL);
}

} // namespace proc
