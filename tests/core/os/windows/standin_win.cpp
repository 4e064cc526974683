/*
 * Plays a timedemo session in the log alone, with sleeps in place of rendering and fixed figures
 * in place of measured ones. Control runs in two steps: the configuration is parsed into a
 * GameConfig, and the caller hands that to the player, which uses its level and run count. The
 * helpers for trimming, key matching and appending are private to this source. Paths are relative,
 * so both steps depend on the working directory.
 */
#include "standin_win.h"

// The log format shared with the Linux stand-in game (plain C++ without Qt).
#include "../../../../tools/standin/standin_log.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace standinwin {

namespace {

constexpr DWORD RunMs = 500;

std::string trimmed(const std::string &text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// The value of "name=value", "name = value" or "name value"; false for another name.
bool valueOf(const std::string &line, const char *name, std::string *value)
{
    const std::string key(name);
    // A line that is just the name carries no value; ruling it out here also means a character
    // follows the name below.
    if (line.compare(0, key.size(), key) != 0 || line.size() == key.size())
        return false;
    // The name must end here, so "mapping x" does not match "map".
    const char after = line[key.size()];
    if (after != '=' && !std::isspace(static_cast<unsigned char>(after)))
        return false;
    // For "map = forest" the rest is "= forest" after trimming, then "forest" once the sign is
    // dropped.
    std::string rest = trimmed(line.substr(key.size()));
    if (!rest.empty() && rest.front() == '=')
        rest = trimmed(rest.substr(1));
    *value = rest;
    return true;
}

// Binary mode: the text already holds its CR LF line ends, as the game's text mode writes them.
void appendToLog(const std::string &path, const std::string &text)
{
    // Opened and closed for each append, so a run's text reaches the file before the next run's
    // sleep. If opening fails, the text is dropped.
    if (FILE *log = std::fopen(path.c_str(), "ab")) {
        std::fwrite(text.data(), 1, text.size(), log);
        std::fclose(log);
    }
}

} // namespace

GameConfig readGameConfig()
{
    GameConfig config;
    FILE *file = std::fopen("..\\Game\\Config\\quillmark.cfg", "rb");
    if (!file)
        return config;
    config.found = true;
    std::string bytes;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    std::fclose(file);

    std::size_t begin = 0;
    // A last line without a line feed sets end to the size, so begin becomes size + 1 and the loop
    // stops.
    while (begin <= bytes.size()) {
        std::size_t end = bytes.find('\n', begin);
        if (end == std::string::npos)
            end = bytes.size();
        // Trimming also removes the CR of a CR LF line end.
        const std::string line = trimmed(bytes.substr(begin, end - begin));
        std::string value;
        // When a name is repeated, the later line wins.
        if (valueOf(line, "map", &value))
            config.level = value;
        else if (valueOf(line, "demo_num_runs", &value))
            config.runs = std::strtol(value.c_str(), nullptr, 10);
        else if (valueOf(line, "standin_windows", &value))
            config.windows = value;
        begin = end + 1;
    }
    return config;
}

int playRuns(const GameConfig &config, int argc, char **argv)
{
    // Written before the level check, so a launch is recorded even when nothing is played.
    if (FILE *launch = std::fopen("standin-launch.txt", "wb")) {
        char directory[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, directory);
        std::fprintf(launch, "%s\n", directory);
        for (int i = 1; i < argc; ++i)
            std::fprintf(launch, "%s\n", argv[i]);
        std::fclose(launch);
    }
    const std::string levelFolder = "..\\Game\\Levels\\" + config.level + "\\";
    if (config.level.empty() ||
        GetFileAttributesA((levelFolder + "quillmark.tmd").c_str()) == INVALID_FILE_ATTRIBUTES) {
        return 0;
    }
    const std::string log = levelFolder + "quillmark.log";
    appendToLog(log, standin::logSessionHeader(config.level, 2000, 111.86));
    for (long run = 0; run < config.runs; ++run) {
        Sleep(RunMs);
        std::string text = standin::logRunHeader(run) +
                           standin::logLine(standin::logResultLine(41.20, 48.54)) +
                           standin::logRunDetails(19.42, 92.23);
        // The footer goes out in the same append as the last run: with 3 runs, when run is 2.
        if (run + 1 == config.runs)
            text += standin::logSessionFooter(config.runs);
        appendToLog(log, text);
    }
    return 0;
}

} // namespace standinwin
