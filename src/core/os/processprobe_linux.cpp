// Process facts from /proc. Start times are clock ticks since boot ("starttime" of
// /proc/<pid>/stat), compared with CLOCK_BOOTTIME in the same ticks.
#include "os/processprobe.h"
#include "os/procfs_linux.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace proc {

namespace {

// The whole of a small /proc file, or false.
bool readProcFile(const char *path, std::string &text, std::size_t limit = 4096)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text.clear();
    char chunk[1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(chunk, std::size_t(n));
        if (text.size() >= limit)
            break;
    }
    ::close(fd);
    return !text.empty();
}

bool validPid(ProcessId pid)
{
    return pid != 0 && pid <= ProcessId(0x7fffffff);
}

std::string entry(ProcessId pid, const char *file)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%u/%s", unsigned(pid), file);
    return path;
}

// Fields 14, 15 and 22 of /proc/<pid>/stat (utime, stime, starttime). The fields are
// counted after the last ')', as the process name before it may hold blanks and
// parentheses.
struct StatTimes
{
    std::uint64_t utime = 0;
    std::uint64_t stime = 0;
    std::uint64_t starttime = 0;
};

std::optional<StatTimes> statTimes(ProcessId pid)
{
    std::string text;
    if (!validPid(pid) || !readProcFile(entry(pid, "stat").c_str(), text))
        return std::nullopt;
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    // After ") " comes field 3, the state.
    const char *p = text.c_str() + close + 1;
    StatTimes times;
    for (int field = 3; field <= 22; ++field) {
        while (*p == ' ')
            ++p;
        if (*p == '\0')
            return std::nullopt;
        char *end = nullptr;
        if (field == 14 || field == 15 || field == 22) {
            errno = 0;
            const unsigned long long value = std::strtoull(p, &end, 10);
            if (end == p || errno != 0)
                return std::nullopt;
            (field == 14 ? times.utime : field == 15 ? times.stime : times.starttime) = value;
            p = end;
        } else {
            while (*p != ' ' && *p != '\0')
                ++p;
        }
    }
    return times;
}

std::uint64_t ticksPerSecond()
{
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return ticks > 0 ? std::uint64_t(ticks) : 100;
}

bool firstArgumentIsDebugger(ProcessId pid)
{
    std::string cmdline;
    if (!readProcFile(entry(pid, "cmdline").c_str(), cmdline))
        return false; // gone, a zombie or a kernel thread
    const std::string first = cmdline.substr(0, cmdline.find('\0'));
    const std::string name(fileNamePart(first));
    return equalsIgnoringCase(name, "winedbg") || equalsIgnoringCase(name, "winedbg.exe");
}

} // namespace

StartClock startClockNow()
{
    timespec now{};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0;
    // The kernel rounds start times down to whole ticks; so does this.
    const std::uint64_t nsPerTick = 1000000000ull / ticksPerSecond();
    return (std::uint64_t(now.tv_sec) * 1000000000ull + std::uint64_t(now.tv_nsec)) / nsPerTick;
}

std::optional<StartClock> processStartTime(ProcessId pid)
{
    const auto times = statTimes(pid);
    if (!times)
        return std::nullopt;
    return times->starttime;
}

std::optional<std::uint64_t> processCpuTimeMs(ProcessId pid)
{
    const auto times = statTimes(pid);
    if (!times)
        return std::nullopt;
    return (times->utime + times->stime) * 1000 / ticksPerSecond();
}

bool isOwnUser(ProcessId pid)
{
    std::string status;
    if (!validPid(pid) || !readProcFile(entry(pid, "status").c_str(), status, 1 << 16))
        return false;
    const std::size_t line = status.find("\nUid:");
    if (line == std::string::npos)
        return false;
    // "Uid:" real, effective, saved, file system; the first two must both be ours.
    const char *p = status.c_str() + line + 5;
    char *end = nullptr;
    const unsigned long real = std::strtoul(p, &end, 10);
    if (end == p)
        return false;
    p = end;
    const unsigned long effective = std::strtoul(p, &end, 10);
    if (end == p)
        return false;
    const unsigned long own = ::getuid();
    return real == own && effective == own;
}

ProcessId findCrashReporter(StartClock launch, ProcessId gamePid)
{
    DIR *dir = ::opendir("/proc");
    if (!dir)
        return 0;
    const ProcessId self = ProcessId(::getpid());
    ProcessId found = 0;
    while (const dirent *item = ::readdir(dir)) {
        if (!isPidName(item->d_name))
            continue;
        const unsigned long number = std::strtoul(item->d_name, nullptr, 10);
        const ProcessId pid = ProcessId(number);
        if (!validPid(pid) || pid != number || pid == gamePid || pid == self)
            continue;
        if (!firstArgumentIsDebugger(pid))
            continue;
        const auto started = processStartTime(pid);
        if (started && *started > launch && isOwnUser(pid)) {
            found = pid;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Linux has no crash dialog of its own; Wine's is watched for instead.
QuietCrashesForChildren::QuietCrashesForChildren() = default;
QuietCrashesForChildren::~QuietCrashesForChildren() = default;

} // namespace proc
