#include "procfloor.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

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

// Paths are relative to /proc, opened once, so no lookup starts again from the root.
template <typename PerProcess> int forEveryProcess(PerProcess perProcess)
{
    DIR *dir = ::opendir("/proc");
    if (!dir)
        return 0;
    const int procFd = ::dirfd(dir);
    int count = 0;
    char path[64];
    while (const dirent *entry = ::readdir(dir)) {
        if (!isPidName(entry->d_name))
            continue;
        const std::size_t length = std::strlen(entry->d_name);
        if (length > 20)
            continue;
        std::memcpy(path, entry->d_name, length);
        if (perProcess(procFd, path, length))
            ++count;
    }
    ::closedir(dir);
    return count;
}

bool readLink(int procFd, char *path, std::size_t end)
{
    char target[4096];
    std::memcpy(path + end, "/exe", 5);
    return ::readlinkat(procFd, path, target, sizeof target) >= 0;
}

} // namespace

int readEveryExecutableLink()
{
    return forEveryProcess(readLink);
}

int readEveryExecutableLinkAndName()
{
    return forEveryProcess([](int procFd, char *path, std::size_t end) {
        const bool linked = readLink(procFd, path, end);
        std::memcpy(path + end, "/comm", 6);
        const int fd = ::openat(procFd, path, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char name[64];
            [[maybe_unused]] const ssize_t n = ::read(fd, name, sizeof name);
            ::close(fd);
        }
        return linked;
    });
}
