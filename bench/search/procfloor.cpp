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

template <typename PerProcess> int forEveryProcess(PerProcess perProcess)
{
    DIR *dir = ::opendir("/proc");
    if (!dir)
        return 0;
    int count = 0;
    char path[64] = "/proc/";
    while (const dirent *entry = ::readdir(dir)) {
        if (!isPidName(entry->d_name))
            continue;
        const std::size_t length = std::strlen(entry->d_name);
        if (length > 20)
            continue;
        std::memcpy(path + 6, entry->d_name, length);
        if (perProcess(path, 6 + length))
            ++count;
    }
    ::closedir(dir);
    return count;
}

bool readLink(char *path, std::size_t end)
{
    char target[4096];
    std::memcpy(path + end, "/exe", 5);
    return ::readlink(path, target, sizeof target) >= 0;
}

} // namespace

int readEveryExecutableLink()
{
    return forEveryProcess(readLink);
}

int readEveryExecutableLinkAndName()
{
    return forEveryProcess([](char *path, std::size_t end) {
        const bool linked = readLink(path, end);
        std::memcpy(path + end, "/comm", 6);
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char name[64];
            [[maybe_unused]] const ssize_t n = ::read(fd, name, sizeof name);
            ::close(fd);
        }
        return linked;
    });
}
