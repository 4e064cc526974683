#pragma once

// What the Windows test programs share: PASS/FAIL lines with their counts, the program's
// own path, copies of the program started under other names, and a scratch folder.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace wintest {

struct Counts
{
    int passed = 0;
    int failed = 0;
};

inline Counts &counts()
{
    static Counts all;
    return all;
}

// Prints "PASS <what>" or "FAIL <what>" (scripts/test-windows counts these lines).
inline void check(bool ok, const std::string &what)
{
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", what.c_str());
    std::fflush(stdout);
    (ok ? counts().passed : counts().failed) += 1;
}

// Prints "<program>: n passed, m failed"; the exit status of the test.
inline int summary(const char *program)
{
    std::printf("%s: %d passed, %d failed\n", program, counts().passed, counts().failed);
    return counts().failed == 0 ? 0 : 1;
}

// The path of this program, in a buffer that grows for long paths.
inline std::wstring ownPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// A copy of this program named `name` in `folder`, started there with `arguments`; ended
// and released when it goes out of scope (or by release()).
class Copy
{
public:
    Copy(const std::wstring &folder, const std::wstring &name, const std::wstring &arguments)
    {
        const std::wstring path = folder + L"\\" + name;
        // A copy of that name that runs already keeps its file: the new one starts from it.
        if (!CopyFileW(ownPath().c_str(), path.c_str(), FALSE) &&
            GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return;
        std::wstring commandLine = L"\"" + path + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        ok = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.c_str(), &startup, &info) != 0;
    }
    ~Copy() { release(); }
    Copy(const Copy &) = delete;
    Copy &operator=(const Copy &) = delete;

    DWORD pid() const { return ok ? info.dwProcessId : 0; }
    HANDLE process() const { return ok ? info.hProcess : nullptr; }
    // Ends the copy when it still runs and closes its handles.
    void release()
    {
        if (!ok)
            return;
        TerminateProcess(info.hProcess, 1);
        WaitForSingleObject(info.hProcess, 10000);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        ok = false;
    }

    bool ok = false;

private:
    PROCESS_INFORMATION info{};
};

// A folder "<prefix><process id>" in the temporary folder; removed, with the files named,
// by removeFolder().
inline std::wstring makeFolder(const std::wstring &prefix)
{
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring folder =
        std::wstring(temp) + prefix + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

inline void removeFolder(const std::wstring &folder, const std::vector<std::wstring> &names)
{
    for (const std::wstring &name : names)
        DeleteFileW((folder + L"\\" + name).c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace wintest
