// Process facts from /proc. Start times are clock ticks since boot ("starttime" of
// /proc/<pid>/stat), compared with CLOCK_BOOTTIME in the same ticks.
#include "os/processprobe.h"
#include "os/procfs_linux.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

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

std::string lowered(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The path with its links resolved, or the path itself when it cannot be (it does not
// exist, or not in this letter case).
std::string resolved(const std::string &path)
{
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : path;
}

// The path as Wine finds a file: each component that is not there in this letter case is the
// entry of its folder that matches it in any case; then its links resolved. The path itself
// when a component is not there in any case.
std::string resolvedIgnoringCase(const std::string &path)
{
    std::string found;
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        std::string next = found + "/" + part;
        if (::access(next.c_str(), F_OK) != 0) {
            DIR *dir = ::opendir(found.empty() ? "/" : found.c_str());
            if (!dir)
                return path;
            next.clear();
            while (const dirent *entry = ::readdir(dir)) {
                if (lowered(entry->d_name) == lowered(part)) {
                    next = found + "/" + entry->d_name;
                    break;
                }
            }
            ::closedir(dir);
            if (next.empty())
                return path;
        }
        found = std::move(next);
    }
    return resolved(found.empty() ? "/" : found);
}

bool liesInside(const std::string &path, const std::string &loweredFolder)
{
    const std::string candidate = lowered(path);
    return candidate.size() > loweredFolder.size() &&
           candidate.compare(0, loweredFolder.size(), loweredFolder) == 0 &&
           candidate[loweredFolder.size()] == '/';
}

// A NUL-separated /proc file as its parts.
std::vector<std::string> parts(const std::string &text)
{
    std::vector<std::string> found;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

std::string valueOf(const std::vector<std::string> &environment, const std::string &name)
{
    for (const std::string &entry : environment) {
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
            entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
    }
    return {};
}

// The Wine prefix a process runs in, by its environment as Wine and Proton read it.
std::string winePrefixOf(ProcessId pid)
{
    std::string text;
    readProcFile(entry(pid, "environ").c_str(), text, 1 << 20);
    const std::vector<std::string> environment = parts(text);
    std::string prefix = valueOf(environment, "WINEPREFIX");
    if (prefix.empty() && !valueOf(environment, "STEAM_COMPAT_DATA_PATH").empty())
        prefix = valueOf(environment, "STEAM_COMPAT_DATA_PATH") + "/pfx";
    if (prefix.empty() && !valueOf(environment, "HOME").empty())
        prefix = valueOf(environment, "HOME") + "/.wine";
    return prefix;
}

// The Unix path of an argument: a Unix path as it is, a Windows path ("C:\Games\...")
// through the drive's link in the prefix (Wine's default maps Z: to /); empty for anything
// else.
std::string unixPathOf(const std::string &argument, const std::string &prefix)
{
    if (!argument.empty() && argument[0] == '/')
        return argument;
    if (argument.size() < 3 || !std::isalpha(static_cast<unsigned char>(argument[0])) ||
        argument[1] != ':' || (argument[2] != '\\' && argument[2] != '/'))
        return {};
    const char drive = char(std::tolower(static_cast<unsigned char>(argument[0])));
    std::string root =
        prefix.empty() ? std::string() : resolved(prefix + "/dosdevices/" + drive + ":");
    if (root.empty() || root[0] != '/' || root == prefix + "/dosdevices/" + drive + ":")
        root = drive == 'z' ? "/" : std::string();
    if (root.empty())
        return {};
    std::string rest = argument.substr(3);
    for (char &c : rest)
        c = c == '\\' ? '/' : c;
    return root.back() == '/' ? root + rest : root + "/" + rest;
}

std::string linkTarget(ProcessId pid, const char *link)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink(entry(pid, link).c_str(), target, sizeof target);
    return n > 0 && std::size_t(n) < sizeof target ? std::string(target, std::size_t(n))
                                                   : std::string();
}

// The parent of a process ("PPid:" of its status), or 0.
ProcessId parentOf(ProcessId pid)
{
    std::string status;
    if (!readProcFile(entry(pid, "status").c_str(), status, 1 << 16))
        return 0;
    const std::size_t line = status.find("\nPPid:");
    return line == std::string::npos
               ? 0
               : ProcessId(std::strtoul(status.c_str() + line + 6, nullptr, 10));
}

// Whether the game, or another process of its launch, is among the parents of pid.
bool descendsFromLaunch(ProcessId pid, const GameOwner &owner, ProcessId gamePid)
{
    ProcessId parent = parentOf(pid);
    for (int depth = 0; depth < 32 && parent > 1; ++depth) {
        if (parent == gamePid || isLaunchedBy(parent, owner))
            return true;
        parent = parentOf(parent);
    }
    return false;
}

bool runsWineLoader(ProcessId pid)
{
    const std::string name(fileNamePart(linkTarget(pid, "exe")));
    return name == "wine" || name == "wine64" || name == "wine-preloader" ||
           name == "wine64-preloader";
}

// Whether the game runs under Wine and pid in the same prefix. Wine starts a crashed
// program's debugger as a process of its own, not as the program's child, but with the
// program's environment, so its prefix is the program's.
bool sharesGamePrefix(ProcessId pid, ProcessId gamePid)
{
    if (!runsWineLoader(gamePid))
        return false;
    const std::string prefix = winePrefixOf(gamePid);
    return !prefix.empty() && resolved(winePrefixOf(pid)) == resolved(prefix);
}

} // namespace

bool namesPathInside(ProcessId pid, const std::string &folder)
{
    if (!validPid(pid) || folder.empty())
        return false;
    std::string root = resolved(folder);
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    const std::string inside = lowered(root);
    for (const char *link : {"exe", "cwd"}) {
        if (liesInside(linkTarget(pid, link), inside))
            return true;
    }
    std::string cmdline;
    if (!readProcFile(entry(pid, "cmdline").c_str(), cmdline, 1 << 16))
        return false;
    const std::string prefix = winePrefixOf(pid);
    for (const std::string &argument : parts(cmdline)) {
        const std::string path = unixPathOf(argument, prefix);
        if (!path.empty() &&
            (liesInside(path, inside) || liesInside(resolvedIgnoringCase(path), inside)))
            return true;
    }
    return false;
}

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

bool isCrashReporterOf(ProcessId pid, const GameOwner &owner, ProcessId gamePid)
{
    if (!validPid(pid) || !validPid(gamePid) || pid == gamePid || pid == ProcessId(::getpid()) ||
        !firstArgumentIsDebugger(pid))
        return false;
    const auto started = processStartTime(pid);
    return started && *started > owner.launch && isOwnUser(pid) &&
           (descendsFromLaunch(pid, owner, gamePid) || sharesGamePrefix(pid, gamePid));
}

ProcessId findCrashReporter(const GameOwner &owner, ProcessId gamePid)
{
    DIR *dir = ::opendir("/proc");
    if (!dir)
        return 0;
    ProcessId found = 0;
    while (const dirent *item = ::readdir(dir)) {
        if (!isPidName(item->d_name))
            continue;
        const unsigned long number = std::strtoul(item->d_name, nullptr, 10);
        const ProcessId pid = ProcessId(number);
        if (pid == number && isCrashReporterOf(pid, owner, gamePid)) {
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
