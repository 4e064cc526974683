// CPU times from /proc/<pid>/stat: fields 4 (ppid), 14 and 15 (utime, stime) and 22
// (starttime), counted after the last ')', as the name before it may hold blanks and
// parentheses.
#include "os/processload.h"
#include "os/procfs_linux.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace proc {

namespace {

// Reads the stat text with a single read, as one call of up to 1023 bytes is expected to bring the
// whole line. A process that ended after the folder listing makes openat or read fail, which gives
// false, and the caller then skips it.
bool readStat(int procFd, const char *pidName, std::string &text)
{
    char path[64];
    std::strcpy(path, pidName);
    std::strcat(path, "/stat");
    const int fd = ::openat(procFd, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[1024];
    ssize_t n;
    do {
        // A signal may break the read off before any byte came; that is tried again and not taken
        // for a vanished process.
        n = ::read(fd, buffer, sizeof buffer - 1);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0)
        return false;
    text.assign(buffer, std::size_t(n));
    return true;
}

// Fills all of process but pid, which the caller sets. On false it may be half filled and must be
// dropped.
bool parseStat(const std::string &text, std::uint64_t ticksPerSecond, ProcessCpu &process)
{
    const std::size_t open = text.find('(');
    // The first '(' and the last ')' enclose the name even if it holds parentheses itself: "42 (a
    // (b) c) S 1" gives "a (b) c", and counting goes on at " S 1".
    const std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    process.name = text.substr(open + 1, close - open - 1);
    const char *p = text.c_str() + close + 1;
    std::uint64_t utime = 0;
    std::uint64_t stime = 0;
    for (int field = 3; field <= 22; ++field) {
        while (*p == ' ')
            ++p;
        if (*p == '\0')
            return false;
        // The other fields are passed over as text, since field 3 is a letter and some may be
        // negative.
        if (field == 4 || field == 14 || field == 15 || field == 22) {
            char *end = nullptr;
            const unsigned long long value = std::strtoull(p, &end, 10);
            if (end == p)
                return false;
            if (field == 4)
                process.parent = ProcessId(value);
            else if (field == 14)
                utime = value;
            else if (field == 15)
                stime = value;
            else
                process.start = value;
            p = end;
        } else {
            while (*p != ' ' && *p != '\0')
                ++p;
        }
    }
    // Multiplied before dividing to keep the fraction of a second: 250 + 50 ticks at 100 per
    // second are 3000 ms.
    process.cpuMs = (utime + stime) * 1000 / ticksPerSecond;
    return true;
}

} // namespace

std::vector<ProcessCpu> processCpuTimes()
{
    std::vector<ProcessCpu> processes;
    const int procFd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return processes;
    // closedir closes the descriptor its stream was made from, so the stream gets a duplicate and
    // procFd stays usable for openat in readStat.
    DIR *dir = ::fdopendir(::dup(procFd));
    if (!dir) {
        ::close(procFd);
        return processes;
    }
    const long ticks = ::sysconf(_SC_CLK_TCK);
    // The fallback also keeps parseStat from dividing by zero.
    const std::uint64_t ticksPerSecond = ticks > 0 ? std::uint64_t(ticks) : 100;
    std::string text;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isPidName(entry->d_name) || !readStat(procFd, entry->d_name, text))
            continue;
        ProcessCpu process;
        process.pid = ProcessId(std::strtoul(entry->d_name, nullptr, 10));
        if (parseStat(text, ticksPerSecond, process))
            processes.push_back(std::move(process));
    }
    ::closedir(dir);
    ::close(procFd);
    return processes;
}

ProcessId ownProcessId()
{
    return ProcessId(::getpid());
}

} // namespace proc
