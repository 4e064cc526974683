// CPU times from a Toolhelp snapshot and each process's GetProcessTimes; a process this user
// may not query is left out.
#include "os/processload.h"

#include <windows.h>

#include <tlhelp32.h>

namespace proc {

namespace {

// The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1
// and low 5 give 4294967301.
std::uint64_t fileTimeValue(const FILETIME &time)
{
    return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::string narrowName(const wchar_t *name)
{
    // With length -1 the size includes the terminating null: "ab" needs 3 bytes, and the string
    // gets 2. So a size of 1 is an empty name and 0 a failure; both give an empty string.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string text(std::size_t(size - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, name, -1, text.data(), size, nullptr, nullptr);
    return text;
}

} // namespace

// The snapshot supplies id, parent and name, while the times need a handle to each process. One
// that ended since the snapshot is skipped when it cannot be opened.
std::vector<ProcessCpu> processCpuTimes()
{
    std::vector<ProcessCpu> processes;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return processes;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry)) {
        const HANDLE process =
            ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process)
            continue;
        FILETIME created, exited, kernel, user;
        if (::GetProcessTimes(process, &created, &exited, &kernel, &user)) {
            ProcessCpu item;
            item.pid = entry.th32ProcessID;
            item.parent = entry.th32ParentProcessID;
            item.start = fileTimeValue(created);
            // Both times count 100 ns units, 10000 to the millisecond: 150000 + 50000 give 20 ms.
            item.cpuMs = (fileTimeValue(kernel) + fileTimeValue(user)) / 10000;
            item.name = narrowName(entry.szExeFile);
            processes.push_back(std::move(item));
        }
        ::CloseHandle(process);
    }
    ::CloseHandle(snapshot);
    return processes;
}

ProcessId ownProcessId()
{
    return ::GetCurrentProcessId();
}

} // namespace proc
