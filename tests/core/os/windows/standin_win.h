#pragma once

// The stand-in game's part that a Windows test program can play when it is started as the
// game (working directory Bin32 or Bin64 of a game folder): it reads the console lines of
// ..\Game\Config\quillmark.cfg and writes a result line per run to the level's log.
#include <string>

namespace standinwin {

struct GameConfig
{
    bool found = false;  // the configuration could be read
    std::string level;   // of the line "map <level>"
    long runs = 1;       // demo_num_runs
    std::string windows; // standin_windows: what the Windows test program is to do
};

// ..\Game\Config\quillmark.cfg of the working directory (names match ignoring case on
// Windows and under Wine).
GameConfig readGameConfig();

// Records its arguments in standin-launch.txt (the working directory, then each argument,
// one per line); then, when ..\Game\Levels\<level>\quillmark.tmd exists, plays config.runs
// runs of half a second, appending to ..\Game\Levels\<level>\quillmark.log a session as
// the engine writes it (CR LF line ends, a header, per run a header, the result line
// "Play Time: 41.20s, Average FPS: 48.54" and the lines after it, a footer). Returns the
// exit code, 0.
int playRuns(const GameConfig &config, int argc, char **argv);

} // namespace standinwin
