#pragma once

#include <QLatin1String>

#include <optional>

// The games, as a job names them (the items of the game box) and as they lie on the disk:
// both editions of Crysis Warhead share one game folder.
enum Game : int
{
    GameCrysis = 0,
    GameWarhead32 = 1,
    GameWarhead64 = 2,
};

// The two game folders, and what is kept per folder: its path, its launch profile.
enum class GameFolder : int
{
    Crysis = 0,
    Warhead = 1,
};

// The game an index of the game box stands for; none for an index outside the box.
constexpr std::optional<Game> gameOfIndex(int index)
{
    if (index < GameCrysis || index > GameWarhead64)
        return std::nullopt;
    return Game(index);
}

// What each game is: its folder, the game box's item that names it, and what starts it.
struct GameFacts
{
    Game game;
    GameFolder folder;
    QLatin1String boxName;    // the game box's item, and the history's game column
    QLatin1String binDir;     // the folder of its executable, below the game folder
    QLatin1String executable; // the executable the game starts with
};

// The three games, in the game box's order.
inline constexpr GameFacts Games[] = {
    {GameCrysis, GameFolder::Crysis, QLatin1String("Crysis"), QLatin1String("Bin32"),
     QLatin1String("crysis.exe")},
    {GameWarhead32, GameFolder::Warhead, QLatin1String("Crysis:Warhead 32bit"),
     QLatin1String("Bin32"), QLatin1String("crysis.exe")},
    {GameWarhead64, GameFolder::Warhead, QLatin1String("Crysis:Warhead 64bit"),
     QLatin1String("Bin64"), QLatin1String("crysis64.exe")},
};

constexpr const GameFacts &factsOf(Game game)
{
    return Games[int(game)];
}

// The folder of a game.
constexpr GameFolder folderOf(Game game)
{
    return factsOf(game).folder;
}

// The folder's index in per-folder lists and arrays: 0 Crysis, 1 Crysis Warhead.
constexpr int folderIndex(GameFolder folder)
{
    return int(folder);
}

// What a game folder is known by outside the program.
struct FolderFacts
{
    GameFolder folder;
    QLatin1String pathKey;        // the key of its path in the settings and queue files
    QLatin1String steamAppId;     // the game's app id on Steam, and in umu's database
    QLatin1String settingsPrefix; // the start of its launch profile's keys in the settings
};

// Both folders, in folder order.
inline constexpr FolderFacts GameFolders[] = {
    {GameFolder::Crysis, QLatin1String("crysisPath"), QLatin1String("17300"),
     QLatin1String("crysis")},
    {GameFolder::Warhead, QLatin1String("crysisWarheadPath"), QLatin1String("17330"),
     QLatin1String("crysisWarhead")},
};

constexpr const FolderFacts &factsOf(GameFolder folder)
{
    return GameFolders[folderIndex(folder)];
}
