#pragma once

// The timedemo log as the engine of Crysis and Warhead writes it: a text-mode file (every
// line ends in CR LF) to which each session appends a rule and a header, then per run a
// header line and four-space indented lines (the result line, the session's running min and
// max, triangle figures and a ratio), then a footer and a rule. Plain C++ without Qt, so the
// stand-in game and the Windows test game share it.
#include <cstdio>
#include <string>

namespace standin {

inline const char *const LogLineEnd = "\r\n";

inline std::string logLine(const std::string &text)
{
    return text + LogLineEnd;
}

inline std::string logRule()
{
    return logLine(std::string(62, '='));
}

inline std::string logSessionHeader(const std::string &level, double frames, double recordedTime)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "TimeDemo Play Started ,Level=%s (Total Frames: %.0f, Recorded Time: %.2fs)",
                  level.c_str(), frames, recordedTime);
    return logRule() + logLine(text);
}

// Runs count from 0.
inline std::string logRunHeader(long run)
{
    return logLine("!TimeDemo Run " + std::to_string(run) + " Finished.");
}

// The result line without its line end (a game killed while writing leaves it so).
inline std::string logResultLine(double playTime, double averageFps)
{
    char text[128];
    std::snprintf(text, sizeof text, "    Play Time: %.2fs, Average FPS: %.2f", playTime,
                  averageFps);
    return text;
}

// The lines after the result line; min and max run over the whole session so far.
inline std::string logRunDetails(double minFps, double maxFps)
{
    char text[160];
    std::snprintf(text, sizeof text, "    Min FPS: %.2f at frame 3, Max FPS: %.2f at frame 46",
                  minFps, maxFps);
    return logLine(text) + logLine("    Average Tri/Sec: 26, Tri/Frame: 1") +
           logLine("    Recorded/Played Tris ratio: 916665.63");
}

inline std::string logSessionFooter(long runs)
{
    return logLine("TimeDemo Play Ended, (" + std::to_string(runs) + " Runs Performed)") +
           logRule();
}

} // namespace standin
