#include "os/winprocess_win.h"

namespace proc::win {

std::vector<DWORD> processIds()
{
    std::vector<DWORD> ids(1024);
    for (;;) {
        const DWORD capacity = DWORD(ids.size() * sizeof(DWORD));
        DWORD filled = 0;
        if (!EnumProcesses(ids.data(), capacity, &filled))
            return {};
        if (filled < capacity) {
            ids.resize(filled / sizeof(DWORD));
            return ids;
        }
        ids.resize(ids.size() * 2);
    }
}

Handle &Handle::operator=(Handle &&other) noexcept
{
    if (this != &other) {
        reset();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

void Handle::reset()
{
    if (handle)
        CloseHandle(handle);
    handle = nullptr;
}

Handle openProcess(DWORD pid, DWORD rights)
{
    return Handle(pid == 0 ? nullptr : OpenProcess(rights, FALSE, pid));
}

namespace {

// Reads a path with a call that returns the length it wrote, and the buffer size when the
// path was cut short, trying larger buffers up to LongestPath.
template <typename Read> bool readGrowing(std::wstring &path, Read read)
{
    for (DWORD size = MAX_PATH; size <= LongestPath; size *= 2) {
        path.resize(size);
        const DWORD length = read(path.data(), size);
        if (length == 0)
            return false;
        if (length < size) {
            path.resize(length);
            return true;
        }
    }
    return false;
}

} // namespace

bool executablePath(HANDLE process, std::wstring &path)
{
    for (DWORD size = MAX_PATH; size <= LongestPath; size *= 2) {
        path.resize(size);
        DWORD length = size;
        if (QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
            path.resize(length);
            return true;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            break;
    }
    return readGrowing(path,
                       [process](wchar_t *buffer, DWORD size) {
                           return GetModuleFileNameExW(process, nullptr, buffer, size);
                       }) ||
           readGrowing(path, [process](wchar_t *buffer, DWORD size) {
               return GetProcessImageFileNameW(process, buffer, size);
           });
}

std::wstring fileNameOf(const std::wstring &path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return path.substr(slash == std::wstring::npos ? 0 : slash + 1);
}

} // namespace proc::win
