#pragma once

#include <QLatin1String>
#include <QString>

#include <algorithm>

#include <iterator>
#include <optional>

// The games, as a job names them (the items of the game box) and as they lie on the disk:
// both editions of Crysis Warhead share one game folder.
enum class Game : int
{
    Crysis = 0,
    Warhead32 = 1,
    Warhead64 = 2,
};

// The two game folders, and what is kept per folder: its path, its launch profile.
enum class GameFolder : int
{
    Crysis = 0,
    Warhead = 1,
};

// The renderer a job asks the game for; the values are the indexes of the DirectX box.
enum class DirectXLevel : int
{
    DX9 = 0,
    DX10 = 1,
};

// The DirectX box's item of a level ("DX 9", "DX 10"), as queue files and the history give it.
constexpr QLatin1String directXLevelName(DirectXLevel level)
{
    return level == DirectXLevel::DX9 ? QLatin1String("DX 9") : QLatin1String("DX 10");
}

// The level an index of the DirectX box stands for; none for an index outside the box.
constexpr std::optional<DirectXLevel> directXLevelOfIndex(int index)
{
    if (index < int(DirectXLevel::DX9) || index > int(DirectXLevel::DX10))
        return std::nullopt;
    return DirectXLevel(index);
}

// The game an index of the game box stands for; none for an index outside the box.
constexpr std::optional<Game> gameOfIndex(int index)
{
    if (index < int(Game::Crysis) || index > int(Game::Warhead64))
        return std::nullopt;
    return Game(index);
}

// One item of a game's timedemo box: the level it plays, its demo and where the demo lies.
struct Timedemo
{
    QLatin1String item;     // the timedemo box's item, and a queue file's "timedemo"
    QLatin1String level;    // the level folder below Game\Levels
    QLatin1String demoName; // the demo's file name without ".tmd"
    bool besideProgram;     // the demo ships beside the program, not in the level folder
};

// The timedemos of the Crysis folder and of the Crysis Warhead folder, in box order.
inline constexpr Timedemo CrysisTimedemos[] = {
    {QLatin1String("benchmark_gpu"), QLatin1String("island"), QLatin1String("benchmark_gpu"),
     false},
    {QLatin1String("benchmark_cpu 1"), QLatin1String("island"), QLatin1String("benchmark_cpu"),
     false},
    {QLatin1String("benchmark_cpu 2"), QLatin1String("ice"), QLatin1String("benchmark_cpu"), false},
    {QLatin1String("crysis_demo1"), QLatin1String("harbor"), QLatin1String("crysis_demo1"), true},
};
inline constexpr Timedemo WarheadTimedemos[] = {
    {QLatin1String("airfield"), QLatin1String("airfield"), QLatin1String("flythrough"), false},
    {QLatin1String("ambush"), QLatin1String("ambush"), QLatin1String("flythrough"), false},
    {QLatin1String("avalanche"), QLatin1String("avalanche"), QLatin1String("flythrough"), false},
    {QLatin1String("cargo"), QLatin1String("cargo"), QLatin1String("flythrough"), false},
    {QLatin1String("frost"), QLatin1String("frost"), QLatin1String("flythrough"), false},
    {QLatin1String("warhead_demo1"), QLatin1String("airfield"), QLatin1String("warhead_demo1"),
     true},
    {QLatin1String("warhead_demo2"), QLatin1String("ambush"), QLatin1String("warhead_demo2"), true},
};

// A game's timedemos, as a range.
struct TimedemoList
{
    const Timedemo *first;
    int count;
    constexpr const Timedemo *begin() const { return first; }
    constexpr const Timedemo *end() const { return first + count; }
    constexpr int size() const { return count; }
    // The item at a box index; none outside the box.
    constexpr const Timedemo *at(int index) const
    {
        return index >= 0 && index < count ? first + index : nullptr;
    }
};

// What each game is: its folder, the game box's item that names it, and what starts it.
struct GameFacts
{
    Game game;
    GameFolder folder;
    QLatin1String boxName;    // the game box's item, and the history's game column
    QLatin1String shortName;  // the start of a job's settings text
    QLatin1String binDir;     // the folder of its executable, below the game folder
    QLatin1String executable; // the executable the game starts with
    int bits;                 // 32 or 64: which of a prefix's DLL folders it loads from
    // A launcher starts the 32-bit crysis.exe, which hands over to this game's executable.
    bool handedOver;
    TimedemoList timedemos;
};

// The three games, in the game box's order.
inline constexpr GameFacts Games[] = {
    {Game::Crysis,
     GameFolder::Crysis,
     QLatin1String("Crysis"),
     QLatin1String("Crysis"),
     QLatin1String("Bin32"),
     QLatin1String("crysis.exe"),
     32,
     false,
     {CrysisTimedemos, int(std::size(CrysisTimedemos))}},
    {Game::Warhead32,
     GameFolder::Warhead,
     QLatin1String("Crysis:Warhead 32bit"),
     QLatin1String("Warhead 32bit"),
     QLatin1String("Bin32"),
     QLatin1String("crysis.exe"),
     32,
     false,
     {WarheadTimedemos, int(std::size(WarheadTimedemos))}},
    {Game::Warhead64,
     GameFolder::Warhead,
     QLatin1String("Crysis:Warhead 64bit"),
     QLatin1String("Warhead 64bit"),
     QLatin1String("Bin64"),
     QLatin1String("crysis64.exe"),
     64,
     true,
     {WarheadTimedemos, int(std::size(WarheadTimedemos))}},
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

// One value for each game folder, kept by folder: the folders' paths, their profiles.
template <typename T> struct PerFolder
{
    T values[std::size(GameFolders)]{};

    T &operator[](GameFolder folder) { return values[folderIndex(folder)]; }
    const T &operator[](GameFolder folder) const { return values[folderIndex(folder)]; }
    // The values in folder order.
    T *begin() { return std::begin(values); }
    T *end() { return std::end(values); }
    const T *begin() const { return std::begin(values); }
    const T *end() const { return std::end(values); }
    friend bool operator==(const PerFolder &a, const PerFolder &b)
    {
        return std::equal(std::begin(a.values), std::end(a.values), std::begin(b.values));
    }
    friend bool operator!=(const PerFolder &a, const PerFolder &b) { return !(a == b); }
};

// The folder of each game, as the user chose it or a queue file gives it; empty when none.
using GameFolderPaths = PerFolder<QString>;
