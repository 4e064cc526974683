// A Windows program that plays the game in the tests of Windows games: mostly one that
// crashes, for checking what happens to a crashed game:
//   crash_win crash [MARKER [DELAY_MS]]
//                                     waits DELAY_MS, creates the file MARKER (when given),
//                                     then writes through a null pointer
//   crash_win quiet-crash [MARKER [DELAY_MS]]
//                                     the same after turning off the crash dialog for itself
//   crash_win quiet-launch PROGRAM ARGS...
//                                     turns off the crash dialog (the error mode is inherited),
//                                     starts PROGRAM with ARGS and waits up to 60 s for it;
//                                     prints "ended <exit code>" or "running", and exits 0
//                                     when the child ended
//   crash_win ... +exec quillmark ... started as the game is: waits 1 s, creates the file
//                                     "crashed" in its working directory, then crashes;
//                                     but when the game's configuration has the console line
//                                     "standin_windows=results" it plays the runs and writes
//                                     their results as the stand-in game does (standin_win.h)
#include "standin_win.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {

constexpr UINT QuietErrorMode = SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS;

int crash(int argc, char **argv)
{
    if (argc > 3)
        Sleep(DWORD(std::strtoul(argv[3], nullptr, 10)));
    if (argc > 2) {
        if (FILE *marker = std::fopen(argv[2], "w"))
            std::fclose(marker);
    }
    volatile int *nowhere = nullptr;
    *nowhere = 1;
    return 3; // not reached
}

// A command line argument quoted as CommandLineToArgvW reads it back (no quotes or
// trailing backslashes inside, which is all this test passes).
std::string quoted(const char *argument)
{
    return std::string("\"") + argument + "\"";
}

int quietLaunch(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    SetErrorMode(QuietErrorMode);
    std::string commandLine;
    for (int i = 2; i < argc; ++i)
        commandLine += (i > 2 ? " " : "") + quoted(argv[i]);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessA(argv[2], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child)) {
        std::printf("not started %lu\n", GetLastError());
        return 2;
    }
    const bool ended = WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0;
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    if (ended)
        std::printf("ended 0x%08lx\n", code);
    else
        std::printf("running\n");
    std::fflush(stdout);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return ended ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc > 1 && std::strcmp(argv[1], "crash") == 0)
        return crash(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "quiet-crash") == 0) {
        SetErrorMode(QuietErrorMode);
        return crash(argc, argv);
    }
    if (argc > 1 && std::strcmp(argv[1], "quiet-launch") == 0)
        return quietLaunch(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strstr(argv[i], "+exec")) {
            const standinwin::GameConfig config = standinwin::readGameConfig();
            if (config.windows == "results")
                return standinwin::playRuns(config, argc, argv);
            char *asGame[] = {argv[0], const_cast<char *>("crash"), const_cast<char *>("crashed"),
                              const_cast<char *>("1000")};
            return crash(4, asGame);
        }
    }
    return 2;
}
