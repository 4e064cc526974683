// The Windows process watch against real processes: copies of this program, started
// under game and non-game names, are found or passed over, and ended.
//
// Run without arguments it is the test; run with "sleep" it is the sleeping program.
#include "os/processes.h"

#include "wintest_win.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

namespace {

using wintest::check;
using wintest::Copy;

bool endedWithCode(HANDLE process, DWORD code)
{
    DWORD exitCode = 1;
    return WaitForSingleObject(process, 10000) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(process, &exitCode) && exitCode == code;
}

int runTest()
{
    const std::wstring folder = wintest::makeFolder(L"quillmark-proc-");
    const std::vector<std::wstring> names = {L"crysis.exe", L"crysis_old.exe", L"CRYSIS64.EXE"};

    check(proc::findGameProcess() == 0, "no game process runs before the test starts one");

    Copy other(folder, L"crysis_old.exe", L"sleep");
    check(other.ok, "crysis_old.exe started");
    if (other.ok) {
        check(!proc::isGameProcess(other.pid()), "crysis_old.exe is not a game");
        check(proc::findGameProcess() == 0, "only crysis_old.exe runs: no game found");
    }

    Copy game(folder, L"crysis.exe", L"sleep");
    check(game.ok, "crysis.exe started");
    if (game.ok) {
        const DWORD pid = game.pid();
        check(proc::isGameProcess(pid), "crysis.exe is a game");
        check(proc::findGameProcess() == pid, "crysis.exe is the game found");
        proc::endProcess(pid);
        check(endedWithCode(game.process(), 0), "crysis.exe ended with exit code 0");
        // Our handle keeps the ended process's object alive; it must not count.
        check(!proc::isGameProcess(pid), "an ended crysis.exe is not a game");
        check(proc::findGameProcess() == 0, "no game found once crysis.exe ended");
        game.release();
    }

    Copy upper(folder, L"CRYSIS64.EXE", L"sleep");
    check(upper.ok, "CRYSIS64.EXE started");
    if (upper.ok) {
        check(proc::findGameProcess() == upper.pid(),
              "CRYSIS64.EXE is found whatever the letter case");
        upper.release();
    }

    if (other.ok) {
        check(WaitForSingleObject(other.process(), 0) == WAIT_TIMEOUT,
              "crysis_old.exe was left running");
        other.release();
    }
    wintest::removeFolder(folder, names);

    std::printf("%s\n", wintest::counts().failed == 0 ? "PASS" : "FAIL");
    return wintest::summary("processes_win_test");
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
