// The process table through the Windows process and process-status calls. A process
// counts as the game when the file name of its executable is "crysis.exe" or
// "crysis64.exe" in any letter case. Needs nothing but the Windows headers and psapi.
#include "os/processes.h"

#include "os/winprocess_win.h"

#include <string>
#include <vector>

namespace proc {

namespace {

// Opens a process to read its executable path; the rights asked for fall back to what
// older systems and other users' processes grant.
win::Handle openForInspection(DWORD pid)
{
    const DWORD attempts[] = {
        PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE,
        PROCESS_QUERY_LIMITED_INFORMATION,
        PROCESS_QUERY_INFORMATION | PROCESS_VM_READ,
    };
    for (const DWORD rights : attempts) {
        if (win::Handle process = win::openProcess(pid, rights))
            return process;
    }
    return {};
}

// The file name part of a wide path, compared as the narrow names are. Names with
// characters outside ASCII, or longer than any game name, cannot match.
bool isGameExecutablePath(const std::wstring &path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    char name[16];
    const std::size_t length = path.size() - start;
    if (length > sizeof name)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t c = path[start + i];
        if (c > 0x7f)
            return false;
        name[i] = char(c);
    }
    return isGameExecutableName(std::string_view(name, length));
}

// A process that has ended but whose object is kept by an open handle is not running.
bool hasEnded(HANDLE process)
{
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0)
        return true;
    DWORD exitCode = 0;
    return GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE;
}

bool isGame(DWORD pid, std::wstring &path)
{
    const win::Handle process = openForInspection(pid);
    if (!process)
        return false; // system processes and other users' processes
    return win::executablePath(process.get(), path) && isGameExecutablePath(path) &&
           !hasEnded(process.get());
}

} // namespace

ProcessId findGameProcess()
{
    return findGameProcessIf({});
}

ProcessId findGameProcessIf(const std::function<bool(ProcessId)> &accept)
{
    std::wstring path;
    path.reserve(MAX_PATH);
    for (const DWORD pid : win::processIds()) {
        if (pid != 0 && isGame(pid, path) && (!accept || accept(pid)))
            return pid;
    }
    return 0;
}

bool isGameProcess(ProcessId pid)
{
    std::wstring path;
    return pid != 0 && isGame(pid, path);
}

ProcessDescription describeProcess(ProcessId pid)
{
    ProcessDescription description;
    const win::Handle process = openForInspection(pid); // none for process id 0
    if (!process)
        return description;
    std::wstring path;
    if (win::executablePath(process.get(), path)) {
        // As UTF-8, for the message that names it.
        const int size = WideCharToMultiByte(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0,
                                             nullptr, nullptr);
        std::string text(std::size_t(size > 0 ? size : 0), '\0');
        if (size > 0)
            WideCharToMultiByte(CP_UTF8, 0, path.data(), int(path.size()), text.data(), size,
                                nullptr, nullptr);
        description.name = std::string(fileNamePart(text));
        description.folder = text.substr(0, text.size() - description.name.size());
        if (!description.folder.empty())
            description.folder.pop_back();
    }
    return description;
}

void endProcess(ProcessId pid)
{
    if (const win::Handle process = win::openProcess(pid, PROCESS_TERMINATE))
        TerminateProcess(process.get(), 0);
}

bool endProcessIf(ProcessId pid, const std::function<bool(ProcessId)> &stillOurs)
{
    // While the handle is open the id names this process and no other, even once it has
    // ended; so the check below is of the process that is then ended.
    const win::Handle process =
        win::openProcess(pid, PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION);
    if (!process || !stillOurs(pid))
        return false;
    return TerminateProcess(process.get(), 0) != 0;
}

} // namespace proc
