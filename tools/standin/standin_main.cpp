// A stand-in for the games, for tests and demonstrations: started as crysis.exe or
// crysis64.exe from a Bin32 or Bin64 folder with "+exec quillmark", it executes
// ..\Game\Config\quillmark.cfg, plays the level's quillmark.tmd demo_num_runs times and
// appends a session to the level's quillmark.log as the engine does (standin_log.h: CR LF
// line ends, a header, per run a header and an indented "Play Time: ..., Average FPS: ..."
// line with the lines that follow it, a footer), then quits. Console lines of the configuration
// steer it for tests:
//   standin_run_ms=N      real time of one run (default 300)
//   standin_stay_ms=N     stay alive N ms after the last run
//   standin_busy=1        keep one core busy during each run, as a game drawing frames does
//   standin_fault=crash   abort before any result
//   standin_fault=hang    never quit, using no CPU time
//   standin_fault=spin    never quit, keeping one core busy, and write no result
//   standin_fault=linger  write every result, then never quit
//   standin_fault=partial write the last result line without its line end, and stop
//                         writing there
//   standin_fault=handover  start a detached second copy of itself and quit at once
//   standin_fault=once    the first start (no marker file standin-failed-once in the working
//                         directory yet) leaves the marker and quits without a result; later
//                         starts run normally
//   standin_exit=N        exit code after the runs (default 0)
//   standin_vkcube_frames=N  each run is "vkcube --c N" as a child; the result line gives
//                         the play time from its first frame and N frames over it
// It records its working directory and arguments in standin-launch.txt in its working
// directory, one per line, and, when QUILLMARK_STANDIN_ENVIRONMENT names a file, its whole
// environment there, one NAME=value a line.
#include "standin_config.h"
#include "standin_frames.h"
#include "standin_log.h"
#include "standin_spawn.h"
#include "standin_vkcube.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Set in the environment of a handed-over copy, so that it does not hand over again.
constexpr const char *HandedOverMarker = "QUILLMARK_STANDIN_HANDED_OVER";

constexpr int ExitNoConfiguration = 2;

std::string workingDirectory()
{
    std::string buffer(4096, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return std::string();
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

void recordLaunch(const std::string &directory, const std::vector<std::string> &arguments)
{
    std::ofstream record("standin-launch.txt", std::ios::binary | std::ios::trunc);
    record << directory << '\n';
    for (const std::string &argument : arguments)
        record << argument << '\n';
}

void recordEnvironment()
{
    const char *file = std::getenv("QUILLMARK_STANDIN_ENVIRONMENT");
    if (!file || !*file)
        return;
    std::ofstream record(file, std::ios::binary | std::ios::trunc);
    for (char **entry = environ; *entry; ++entry)
        record << *entry << '\n';
}

bool asksForConfiguration(const std::vector<std::string> &arguments)
{
    // "+exec quillmark" as one argument or split in two, as a Windows command line may be.
    std::string joined = " ";
    for (const std::string &argument : arguments)
        joined += argument + ' ';
    return joined.find(" +exec quillmark ") != std::string::npos;
}

void sleepMs(long long ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void busyMs(long long ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (volatile unsigned long long turns = 0; std::chrono::steady_clock::now() < end;
         turns = turns + 1) {
    }
}

[[noreturn]] void sleepForever()
{
    for (;;)
        sleepMs(60 * 60 * 1000);
}

std::string setting(const std::map<std::string, std::string> &values, const std::string &name)
{
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

void appendToLog(const fs::path &log, const std::string &text)
{
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out << text;
}

} // namespace

// A real game runs for minutes; a demonstration can ask the stand-in to live at least this
// long (QUILLMARK_STANDIN_MIN_LIFETIME_MS), so that the program's launch wait sees it running.
void stayAtLeast(std::chrono::steady_clock::time_point started)
{
    const char *minimum = std::getenv("QUILLMARK_STANDIN_MIN_LIFETIME_MS");
    if (!minimum)
        return;
    const auto lived = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
    const long long wanted = standin::toNumber(minimum, 0);
    if (wanted > lived)
        sleepMs(wanted - lived);
}

int main(int argc, char **argv)
{
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    recordLaunch(workingDirectory(), arguments);
    recordEnvironment();
    if (!asksForConfiguration(arguments))
        return ExitNoConfiguration;

    const fs::path cwd = fs::current_path();
    std::string config;
    if (!standin::readFile(standin::resolveIgnoringCase(cwd, "../Game/Config/quillmark.cfg"),
                           config)) {
        return 0; // the console reports the missing file and the game idles in its menu
    }
    const auto values = standin::consoleValues(standin::consoleLines(config));
    const std::string fault = setting(values, "standin_fault");

    if (fault == "handover" && !std::getenv(HandedOverMarker))
        return standin::spawnDetachedCopy(arguments, HandedOverMarker) ? 0 : 1;
    if (fault == "once" && !fs::exists("standin-failed-once")) {
        std::ofstream marker("standin-failed-once");
        stayAtLeast(started);
        return 0;
    }
    if (fault == "crash")
        std::abort();
    if (fault == "hang")
        sleepForever();
    if (fault == "spin") {
        for (volatile unsigned long long turns = 0;; turns = turns + 1) {
        }
    }

    const std::string level = setting(values, "map");
    std::string demo = setting(values, "demo_file");
    if (demo.empty())
        demo = "quillmark";
    const fs::path levelFolder = standin::resolveIgnoringCase(cwd, "../Game/Levels/" + level);
    const fs::path timedemo = standin::resolveIgnoringCase(levelFolder, demo + ".tmd");
    if (level.empty() || !fs::is_regular_file(timedemo))
        return 0;

    const long long runs = standin::toNumber(setting(values, "demo_num_runs"), 1);
    const char *demoRunMs = std::getenv("QUILLMARK_STANDIN_RUN_MS");
    const long long defaultRunMs = demoRunMs ? standin::toNumber(demoRunMs, 300) : 300;
    const long long runMs = standin::toNumber(setting(values, "standin_run_ms"), defaultRunMs);
    standin::FrameModel frames(values, standin::hashBytes(config));
    // A slower (or faster) machine: every rate scaled by this percentage.
    const char *ratePercent = std::getenv("QUILLMARK_STANDIN_RATE_PERCENT");
    const double rateScale =
        ratePercent ? double(standin::toNumber(ratePercent, 100)) / 100.0 : 1.0;
    const fs::path log = standin::resolveIgnoringCase(levelFolder, demo + ".log");
    const bool busy = setting(values, "standin_busy") == "1";
    const std::string rates = setting(values, "standin_rates");
    const long long vkcubeFrames = standin::toNumber(setting(values, "standin_vkcube_frames"), 0);
    appendToLog(log, standin::logSessionHeader(level, standin::TimedemoFrames, 111.86));
    double minFps = 0;
    double maxFps = 0;
    for (long long run = 1; run <= runs; ++run) {
        standin::RunResult result{};
        if (vkcubeFrames > 0) {
            result.playTime = standin::vkcubeRun(vkcubeFrames);
            if (result.playTime <= 0)
                return 1;
            result.averageFps = double(vkcubeFrames) / result.playTime;
        } else {
            if (busy)
                busyMs(runMs);
            else
                sleepMs(runMs);
            result = frames.nextRun();
            // A run's own rate, in percent of the model's: runs that vary, or settle down.
            const double runPercent = standin::runRatePercent(rates, run);
            if (runPercent > 0 && runPercent != 100.0) {
                result.averageFps *= runPercent / 100.0;
                result.playTime = standin::TimedemoFrames / result.averageFps;
            }
            if (rateScale > 0 && rateScale != 1.0) {
                result.averageFps *= rateScale;
                result.playTime = standin::TimedemoFrames / result.averageFps;
            }
        }
        // Killed while writing its last result line: the line stays without its end.
        const std::string line = standin::logResultLine(result.playTime, result.averageFps);
        if (run == runs && fault == "partial") {
            appendToLog(log, standin::logRunHeader(long(run - 1)) + line);
            break;
        }
        minFps = run == 1 ? result.averageFps * 0.4 : std::min(minFps, result.averageFps * 0.4);
        maxFps = std::max(maxFps, result.averageFps * 1.9);
        appendToLog(log, standin::logRunHeader(long(run - 1)) + standin::logLine(line) +
                             standin::logRunDetails(minFps, maxFps));
        if (run == runs)
            appendToLog(log, standin::logSessionFooter(long(runs)));
    }
    if (fault == "linger")
        sleepForever();
    sleepMs(standin::toNumber(setting(values, "standin_stay_ms"), 0));
    stayAtLeast(started);
    return int(standin::toNumber(setting(values, "standin_exit"), 0));
}
