// A Windows game for the frame-time tests under Wine: started as the game is (working
// directory Bin32 or Bin64 of a game folder, "+exec quillmark" among its arguments), it reads
// ..\Game\Config\quillmark.cfg like the stand-in game and, when the level's quillmark.tmd is
// there, plays demo_num_runs runs of a fixed number of frames, each frame cleared and shown
// with Direct3D 9 IDirect3DDevice9::Present in a window (under Wine that is its OpenGL renderer,
// unless DXVK is installed). It appends the engine's log to the level's quillmark.log (a text
// file: CR LF line ends) run by run:
//
//   ==============================================================
//   TimeDemo Play Started ,Level=<level> (Total Frames: <frames>, Recorded Time: 10.00s)
//    Run Finished.
//       Play Time: 9.87s, Average FPS: 30.40
//       Min FPS: ... / Average Tri/Sec: ... / Recorded/Played Tris ratio: ...
//   AutoTest Play Ended, (<runs> Runs Performed)
//   ==============================================================
//
// Ten frames are shown before the first run (the level loading); every frame takes at least
// 8 ms. The play time runs from the
// run's first Present call to the writing of the result line.
// The console line "standin_d3d9_frames=N" sets the frames of a run (default 300). It also
// writes d3d9game-presented.txt: one line per run with the frames it presented.
// Exit status 0 after the runs, 3 when Direct3D 9 cannot be had, 2 without "+exec".
#include "standin_win.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <d3d9.h>
#include <windows.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr long LoadingFrames = 10;
constexpr DWORD FrameSleepMs = 8;

long framesPerRun()
{
    long frames = 300;
    FILE *file = std::fopen("..\\Game\\Config\\quillmark.cfg", "rb");
    if (!file)
        return frames;
    char line[512];
    const char key[] = "standin_d3d9_frames";
    while (std::fgets(line, sizeof line, file)) {
        const char *text = line;
        while (std::isspace(static_cast<unsigned char>(*text)))
            ++text;
        if (std::strncmp(text, key, sizeof key - 1) != 0)
            continue;
        text += sizeof key - 1;
        while (*text == '=' || std::isspace(static_cast<unsigned char>(*text)))
            ++text;
        frames = std::strtol(text, nullptr, 10);
    }
    std::fclose(file);
    return frames > 0 ? frames : 300;
}

double seconds()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

void pumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

struct Screen
{
    HWND window = nullptr;
    IDirect3D9 *d3d = nullptr;
    IDirect3DDevice9 *device = nullptr;

    bool open()
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QuillmarkD3D9Game";
        RegisterClassA(&windowClass);
        window = CreateWindowA("QuillmarkD3D9Game", "d3d9game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                               0, 320, 240, nullptr, nullptr, windowClass.hInstance, nullptr);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (!window || !d3d)
            return false;
        D3DPRESENT_PARAMETERS parameters{};
        parameters.Windowed = TRUE;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.BackBufferFormat = D3DFMT_UNKNOWN;
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        parameters.hDeviceWindow = window;
        return SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                           D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                                           &device));
    }

    bool present(long frame)
    {
        pumpMessages();
        // A game's pace rather than a cleared window's: a frame takes at least about 8 ms,
        // longer than the steps of the clock that stamps the log's lines (a few ms).
        Sleep(FrameSleepMs);
        device->Clear(0, nullptr, D3DCLEAR_TARGET,
                      D3DCOLOR_XRGB(int(frame * 7 % 256), 80, int(frame * 3 % 256)), 1.0f, 0);
        device->BeginScene();
        device->EndScene();
        return SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr));
    }

    void close()
    {
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
        if (window)
            DestroyWindow(window);
    }
};

void append(const std::string &path, const char *format, ...)
{
    // Text mode, as the engine writes it: every "\n" becomes CR LF.
    FILE *log = std::fopen(path.c_str(), "a");
    if (!log)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log, format, arguments);
    va_end(arguments);
    std::fclose(log);
}

int playRuns(const standinwin::GameConfig &config)
{
    const std::string folder = "..\\Game\\Levels\\" + config.level + "\\";
    if (config.level.empty() ||
        GetFileAttributesA((folder + "quillmark.tmd").c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;
    const std::string log = folder + "quillmark.log";
    const long frames = framesPerRun();
    Screen screen;
    if (!screen.open()) {
        screen.close();
        return 3;
    }
    FILE *presented = std::fopen("d3d9game-presented.txt", "wb");
    append(log,
           "==============================================================\n"
           "TimeDemo Play Started ,Level=%s (Total Frames: %ld, Recorded Time: 10.00s)\n",
           config.level.c_str(), frames);
    // The level is loaded before the timedemo plays: the renderer's first, slow frames come
    // before the first run.
    for (long frame = 0; frame < LoadingFrames; ++frame)
        screen.present(frame);
    for (long run = 0; run < config.runs; ++run) {
        // Opened before the run, so that the result line is on disk right when it is timed.
        FILE *results = std::fopen(log.c_str(), "a");
        const double start = seconds();
        long shown = 0;
        for (long frame = 0; frame < frames; ++frame)
            shown += screen.present(frame) ? 1 : 0;
        const double playTime = seconds() - start;
        if (results) {
            std::fprintf(results, " Run Finished.\n    Play Time: %.2fs, Average FPS: %.2f\n",
                         playTime, double(frames) / playTime);
            std::fflush(results);
            std::fputs("    Min FPS: 0.31 at frame 3, Max FPS: 81.90 at frame 46\n"
                       "    Average Tri/Sec: 26, Tri/Frame: 1\n"
                       "    Recorded/Played Tris ratio: 916665.63\n",
                       results);
            std::fclose(results);
        }
        if (presented) {
            std::fprintf(presented, "%ld\n", shown);
            std::fflush(presented);
        }
    }
    append(log,
           "AutoTest Play Ended, (%ld Runs Performed)\n"
           "==============================================================\n",
           config.runs);
    if (presented)
        std::fclose(presented);
    screen.close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strstr(argv[i], "+exec"))
            return playRuns(standinwin::readGameConfig());
    }
    return 2;
}
