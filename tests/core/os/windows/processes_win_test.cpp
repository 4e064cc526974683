// The Windows process watch against real processes: copies of this program, started
// under game and non-game names, are found or passed over, and ended.
//
// Run without arguments it is the test; run with "sleep" it is the sleeping program.
#include "os/processes.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

namespace {

int passed = 0;
int failed = 0;

void check(bool ok, const char *what)
{
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", what);
    std::fflush(stdout);
    (ok ? passed : failed) += 1;
}

std::wstring ownPath()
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

struct Started
{
    PROCESS_INFORMATION info{};
    bool ok = false;
};

// Starts a copy of this program, named `name` in `folder`, that sleeps.
Started startCopy(const std::wstring &folder, const std::wstring &name)
{
    Started started;
    const std::wstring path = folder + L"\\" + name;
    if (!CopyFileW(ownPath().c_str(), path.c_str(), FALSE))
        return started;
    std::wstring commandLine = L"\"" + path + L"\" sleep";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started.ok = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                nullptr, folder.c_str(), &startup, &started.info) != 0;
    return started;
}

void release(Started &started)
{
    if (!started.ok)
        return;
    TerminateProcess(started.info.hProcess, 1);
    WaitForSingleObject(started.info.hProcess, 10000);
    CloseHandle(started.info.hThread);
    CloseHandle(started.info.hProcess);
    started.ok = false;
}

bool endedWithCode(HANDLE process, DWORD code)
{
    DWORD exitCode = 1;
    return WaitForSingleObject(process, 10000) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(process, &exitCode) && exitCode == code;
}

std::wstring makeFolder()
{
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    std::wstring folder =
        std::wstring(temp) + L"quillmark-proc-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void removeFolder(const std::wstring &folder, const std::vector<std::wstring> &names)
{
    for (const std::wstring &name : names)
        DeleteFileW((folder + L"\\" + name).c_str());
    RemoveDirectoryW(folder.c_str());
}

int runTest()
{
    const std::wstring folder = makeFolder();
    const std::vector<std::wstring> names = {L"crysis.exe", L"crysis_old.exe", L"CRYSIS64.EXE"};

    check(proc::findGameProcess() == 0, "no game process runs before the test starts one");

    Started other = startCopy(folder, L"crysis_old.exe");
    check(other.ok, "crysis_old.exe started");
    if (other.ok) {
        check(!proc::isGameProcess(other.info.dwProcessId), "crysis_old.exe is not a game");
        check(proc::findGameProcess() == 0, "only crysis_old.exe runs: no game found");
    }

    Started game = startCopy(folder, L"crysis.exe");
    check(game.ok, "crysis.exe started");
    if (game.ok) {
        const DWORD pid = game.info.dwProcessId;
        check(proc::isGameProcess(pid), "crysis.exe is a game");
        check(proc::findGameProcess() == pid, "crysis.exe is the game found");
        proc::endProcess(pid);
        check(endedWithCode(game.info.hProcess, 0), "crysis.exe ended with exit code 0");
        // Our handle keeps the ended process's object alive; it must not count.
        check(!proc::isGameProcess(pid), "an ended crysis.exe is not a game");
        check(proc::findGameProcess() == 0, "no game found once crysis.exe ended");
        release(game);
    }

    Started upper = startCopy(folder, L"CRYSIS64.EXE");
    check(upper.ok, "CRYSIS64.EXE started");
    if (upper.ok) {
        check(proc::findGameProcess() == upper.info.dwProcessId,
              "CRYSIS64.EXE is found whatever the letter case");
        release(upper);
    }

    if (other.ok) {
        check(WaitForSingleObject(other.info.hProcess, 0) == WAIT_TIMEOUT,
              "crysis_old.exe was left running");
        release(other);
    }
    removeFolder(folder, names);

    std::printf("%s\n", failed == 0 ? "PASS" : "FAIL");
    std::printf("processes_win_test: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "sleep") == 0) {
        Sleep(60000);
        return 0;
    }
    _setmode(_fileno(stdout), _O_BINARY); // plain "\n" line ends for whoever reads the log
    return runTest();
}
