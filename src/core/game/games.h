#pragma once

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

// The folder of a game (a Game, or the game box's index).
constexpr GameFolder folderOf(int game)
{
    return game == GameCrysis ? GameFolder::Crysis : GameFolder::Warhead;
}

// The folder's index in per-folder lists and arrays: 0 Crysis, 1 Crysis Warhead.
constexpr int folderIndex(GameFolder folder)
{
    return int(folder);
}
