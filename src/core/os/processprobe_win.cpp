// Process facts through the Windows process calls. Start times are creation times as
// FILETIME values (100 ns units of the system time), compared with
// GetSystemTimeAsFileTime. A process's command line is read with
// NtQueryInformationProcess (ProcessCommandLineInformation, Windows 8.1 and later), or
// else from its process parameters in the PEB.
#include "os/processprobe.h"

#include "os/winprocess_win.h"
// winprocess_win.h brings windows.h, which tlhelp32.h needs first.
#include <tlhelp32.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <string>
#include <vector>

namespace proc {

namespace {

// Makes one number of the two 32-bit halves, so that times can be added and compared directly.
std::uint64_t fromFileTime(const FILETIME &time)
{
    return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Gives false both when the process cannot be opened and when its times cannot be read; the three
// results count only on true.
bool processTimes(ProcessId pid, FILETIME &created, FILETIME &kernel, FILETIME &user)
{
    const win::Handle process = win::openProcess(pid, PROCESS_QUERY_LIMITED_INFORMATION);
    // GetProcessTimes wants all four pointers, and the exit time of a running process is
    // undefined, so it stays in here.
    FILETIME exited{};
    return process && GetProcessTimes(process.get(), &created, &exited, &kernel, &user);
}

// The CPU time of the process's live threads, in 100 ns units.
std::uint64_t liveThreadsTime(ProcessId pid)
{
    // A thread snapshot covers the whole system whatever id is passed, hence the owner check in
    // the loop.
    const win::Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot)
        return 0;
    std::uint64_t total = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more;
         more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID != pid)
            continue;
        // A thread that ended since the snapshot or may not be queried adds nothing, so the sum
        // can fall short of the true time. processCpuTimeMs therefore takes it just as a lower
        // bound.
        const win::Handle thread(
            OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID));
        FILETIME created{}, exited{}, kernel{}, user{};
        if (thread && GetThreadTimes(thread.get(), &created, &exited, &kernel, &user))
            total += fromFileTime(kernel) + fromFileTime(user);
    }
    return total;
}

// The SID of the user a process runs as, copied into `sid`.
bool processUser(HANDLE process, std::vector<unsigned char> &sid)
{
    HANDLE opened = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &opened))
        return false;
    const win::Handle token(opened);
    DWORD size = 0;
    // This first call is meant to fail: it reports the size the buffer needs. If size stays 0, the
    // check below gives up.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return false;
    const auto *user = reinterpret_cast<const TOKEN_USER *>(buffer.data());
    // The SID that TOKEN_USER points to lies in the same buffer, so its bytes are copied out
    // before the buffer goes. As plain bytes, two SIDs can be compared with ==.
    const DWORD length = GetLengthSid(user->User.Sid);
    const auto *bytes = static_cast<const unsigned char *>(user->User.Sid);
    sid.assign(bytes, bytes + length);
    return true;
}

// The parts of the native API used here, declared as ntdll has them.
struct NativeUnicodeString
{
    // Lengths count bytes, not characters, and the text need not end in a null: a Length of 16
    // means 8 characters.
    USHORT Length;
    USHORT MaximumLength;
    PWSTR Buffer;
};

// Just PebBaseAddress is used, but the other members must stay, as they fix its offset and the
// size handed to the query.
struct NativeBasicInformation
{
    LONG ExitStatus;
    PVOID PebBaseAddress;
    ULONG_PTR AffinityMask;
    LONG BasePriority;
    ULONG_PTR UniqueProcessId;
    ULONG_PTR InheritedFromUniqueProcessId;
};

using QueryInformationProcess = LONG(WINAPI *)(HANDLE, ULONG, PVOID, ULONG, PULONG);
constexpr ULONG ProcessBasicInformationClass = 0;
constexpr ULONG ProcessCommandLineInformationClass = 60;
// Offsets in the PEB and its process parameters (64-bit and 32-bit layouts).
constexpr std::size_t PebParametersOffset = sizeof(void *) == 8 ? 0x20 : 0x10;
constexpr std::size_t ParametersCommandLineOffset = sizeof(void *) == 8 ? 0x70 : 0x40;

// Looked up at run time; if it is not found, commandLine fails and no process is taken for a crash
// reporter.
QueryInformationProcess queryInformationProcess()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll)
        return nullptr;
    return reinterpret_cast<QueryInformationProcess>(
        reinterpret_cast<void *>(GetProcAddress(ntdll, "NtQueryInformationProcess")));
}

// Asks twice, first for the size and then for the data. The first status is ignored because that
// call fails by design; a system that does not know this class fails here too, and commandLine
// goes on to the PEB.
bool commandLineFromQuery(QueryInformationProcess query, HANDLE process, std::wstring &line)
{
    ULONG size = 0;
    query(process, ProcessCommandLineInformationClass, nullptr, 0, &size);
    // The lower bound makes sure the string header can be read from the buffer, the upper one (1
    // MiB) limits what is allocated.
    if (size < sizeof(NativeUnicodeString) || size > 1u << 20)
        return false;
    std::vector<unsigned char> buffer(size);
    if (query(process, ProcessCommandLineInformationClass, buffer.data(), size, &size) < 0)
        return false;
    const auto *text = reinterpret_cast<const NativeUnicodeString *>(buffer.data());
    if (!text->Buffer)
        return false;
    // Buffer points into the local buffer behind the header, so the text has to be copied before
    // returning.
    line.assign(text->Buffer, text->Length / sizeof(wchar_t));
    return true;
}

// The address belongs to the other process and must not be dereferenced here. A partial read
// counts as failure; T has to be plain data, as its bytes are overwritten.
template <typename T> bool readRemote(HANDLE process, const void *address, T &value)
{
    SIZE_T read = 0;
    return ReadProcessMemory(process, address, &value, sizeof value, &read) && read == sizeof value;
}

// Follows the chain PEB, process parameters, string header, text. Each link is an address in the
// other process and takes a remote read of its own, and a null on the way ends the search.
bool commandLineFromPeb(QueryInformationProcess query, HANDLE process, std::wstring &line)
{
    NativeBasicInformation basic{};
    ULONG size = 0;
    if (query(process, ProcessBasicInformationClass, &basic, sizeof basic, &size) < 0 ||
        !basic.PebBaseAddress)
        return false;
    // A char pointer, so that the offsets added to it count bytes.
    const char *peb = static_cast<const char *>(basic.PebBaseAddress);
    const char *parameters = nullptr;
    NativeUnicodeString text{};
    if (!readRemote(process, peb + PebParametersOffset, parameters) || !parameters ||
        !readRemote(process, parameters + ParametersCommandLineOffset, text) || !text.Buffer)
        return false;
    line.resize(text.Length / sizeof(wchar_t));
    SIZE_T read = 0;
    // An empty command line is a success and needs no read.
    return line.empty() ||
           (ReadProcessMemory(process, text.Buffer, line.data(), text.Length, &read) &&
            read == text.Length);
}

// Tries the query first because it gets by with limited rights; the PEB way must also read the
// process's memory, which is refused more often. The content of line counts only on true.
bool commandLine(ProcessId pid, std::wstring &line)
{
    const QueryInformationProcess query = queryInformationProcess();
    if (!query)
        return false;
    if (const win::Handle limited = win::openProcess(pid, PROCESS_QUERY_LIMITED_INFORMATION)) {
        if (commandLineFromQuery(query, limited.get(), line))
            return true;
    }
    const win::Handle full = win::openProcess(pid, PROCESS_QUERY_INFORMATION | PROCESS_VM_READ);
    return full && commandLineFromPeb(query, full.get(), line);
}

// Folds ASCII letters alone, independent of the locale; other letters must match exactly.
std::wstring lowerCase(std::wstring text)
{
    for (wchar_t &c : text) {
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    }
    return text;
}

// Whether the command line holds "-p <pid>" (or "/p <pid>"), as the error reporter is
// started for a crashed process.
bool namesProcess(const std::wstring &line, ProcessId pid)
{
    // Whole words are compared, so id 412 is not found in "-p 4120". From "WerFault.exe -u -p
    // 4120" come four words, and the pair at index 2 and 3 matches 4120.
    const std::wstring wanted = std::to_wstring(pid);
    std::vector<std::wstring> words;
    std::wstring word;
    // The added blank ends the last word, which would otherwise never be stored.
    for (const wchar_t c : line + L" ") {
        if (c == L' ' || c == L'\t') {
            if (!word.empty())
                words.push_back(lowerCase(word));
            word.clear();
        } else {
            word += c;
        }
    }
    // Written as i + 1 < size, since size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if ((words[i] == L"-p" || words[i] == L"/p") && words[i + 1] == wanted)
            return true;
    }
    return false;
}

// Goes by the path of the running executable and not by the command line, which the starter can
// word freely.
bool isErrorReporter(ProcessId pid)
{
    const win::Handle process = win::openProcess(pid, PROCESS_QUERY_LIMITED_INFORMATION);
    std::wstring path;
    return process && win::executablePath(process.get(), path) &&
           lowerCase(win::fileNameOf(path)) == L"werfault.exe";
}

} // namespace

StartClock startClockNow()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return fromFileTime(now);
}

std::optional<StartClock> processStartTime(ProcessId pid)
{
    FILETIME created{}, kernel{}, user{};
    if (!processTimes(pid, created, kernel, user))
        return std::nullopt;
    return fromFileTime(created);
}

std::optional<std::uint64_t> processCpuTimeMs(ProcessId pid)
{
    FILETIME created{}, kernel{}, user{};
    if (!processTimes(pid, created, kernel, user))
        return std::nullopt;
    // Windows counts every thread, ended ones too, in the process's times. Wine does not
    // keep them current for another process, but does each thread's; the larger of the
    // two is right on both.
    const std::uint64_t processTotal = fromFileTime(kernel) + fromFileTime(user);
    // If the process's own times read 0 while its threads add up to 2500000 units, the result is
    // 250 ms.
    return std::max(processTotal, liveThreadsTime(pid)) / 10000;
}

// If either user cannot be read the answer is false, so an unreadable process counts as somebody
// else's.
bool isOwnUser(ProcessId pid)
{
    const win::Handle process = win::openProcess(pid, PROCESS_QUERY_LIMITED_INFORMATION);
    std::vector<unsigned char> theirs, ours;
    return process && processUser(process.get(), theirs) &&
           processUser(GetCurrentProcess(), ours) && theirs == ours;
}

bool namesPathInside(ProcessId pid, const std::string &folder)
{
    // The length is passed, so no terminating null is counted. An empty folder gives 0 and ends
    // here; it would otherwise match far too much.
    const int size = MultiByteToWideChar(CP_UTF8, 0, folder.data(), int(folder.size()), nullptr, 0);
    if (size <= 0)
        return false;
    std::wstring inside(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, folder.data(), int(folder.size()), inside.data(), size);
    for (wchar_t &c : inside)
        c = c == L'/' ? L'\\' : c;
    while (!inside.empty() && inside.back() == L'\\')
        inside.pop_back();
    // Exactly one backslash at the end makes the match stop at a folder border: "C:/Games/Crysis/"
    // becomes "c:\games\crysis\", which does not match "c:\games\crysis2\game.exe".
    inside = lowerCase(inside) + L'\\';

    const win::Handle process = win::openProcess(pid, PROCESS_QUERY_LIMITED_INFORMATION);
    std::wstring path;
    // The executable's path must begin with the folder; a path shorter than it compares unequal.
    if (process && win::executablePath(process.get(), path) &&
        lowerCase(path).compare(0, inside.size(), inside) == 0)
        return true;
    std::wstring line;
    // On the command line the folder may stand anywhere, as a quote, the program or other
    // arguments can come before it.
    return commandLine(pid, line) && lowerCase(line).find(inside) != std::wstring::npos;
}

// findCrashReporter runs this over the process ids of the system, so the plain comparisons come
// first and the command line, the costliest to get, is read last.
bool isCrashReporterOf(ProcessId pid, const GameOwner &owner, ProcessId gamePid)
{
    // The reporter is recognised by the game's id on its command line.
    if (gamePid == 0 || pid == 0 || pid == gamePid || pid == GetCurrentProcessId() ||
        !isErrorReporter(pid))
        return false;
    const auto started = processStartTime(pid);
    std::wstring line;
    return started && *started > owner.launch && isOwnUser(pid) && commandLine(pid, line) &&
           namesProcess(line, gamePid);
}

ProcessId findCrashReporter(const GameOwner &owner, ProcessId gamePid)
{
    // Saves listing the processes, as isCrashReporterOf refuses a game id of 0 anyway.
    if (gamePid == 0)
        return 0;
    for (const DWORD pid : win::processIds()) {
        if (isCrashReporterOf(pid, owner, gamePid))
            return pid;
    }
    return 0;
}

// SetErrorMode returns the mode it replaces, which is kept for the destructor. The mode holds for
// the whole process and children take it over when they are created, so the object must live until
// the game has been started. Objects that overlap must end in reverse order, or an older mode is
// lost.
QuietCrashesForChildren::QuietCrashesForChildren()
    : previousMode(SetErrorMode(SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS))
{}

QuietCrashesForChildren::~QuietCrashesForChildren()
{
    // Children already running keep the quiet mode they inherited.
    SetErrorMode(previousMode);
}

} // namespace proc
