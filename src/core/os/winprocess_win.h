#pragma once

// What the Windows process files share: the Windows headers in the order they need, the
// process ids of the machine, an owning handle and the reader of a process's executable
// path. Needs nothing but the Windows headers and psapi.
#include "os/windowsheaders_win.h"
// windows.h first: psapi.h needs its types.
#include <psapi.h>

#include <string>
#include <vector>

namespace proc::win {

// The longest path Windows hands out, in wide characters.
constexpr DWORD LongestPath = 32768;

// Every process id of the machine. The buffer grows until the list leaves it partly
// empty, so no process is ever cut off.
std::vector<DWORD> processIds();

// Owns a kernel handle and closes it when it goes out of scope. A null handle and
// INVALID_HANDLE_VALUE (what the snapshot calls return on failure) both hold none.
class Handle
{
public:
    Handle() = default;
    explicit Handle(HANDLE owned) : handle(owned == INVALID_HANDLE_VALUE ? nullptr : owned) {}
    ~Handle() { reset(); }
    Handle(Handle &&other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Handle &operator=(Handle &&other) noexcept;
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    HANDLE get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }
    void reset();

private:
    HANDLE handle = nullptr;
};

// The process opened with `rights`; none for process id 0 or when they are not granted.
Handle openProcess(DWORD pid, DWORD rights);

// The path of the process's executable, in a buffer that grows up to LongestPath. The full
// image name comes first; the main module and the device-form image name follow for
// handles that cannot use it. False when none could be read.
bool executablePath(HANDLE process, std::wstring &path);

// The file name part of a path, after its last backslash or slash.
std::wstring fileNameOf(const std::wstring &path);

} // namespace proc::win
