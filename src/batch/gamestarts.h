#pragma once

#include "game/games.h"
#include "queue/queuefile.h"
#include "run/runoptions.h"

#include <QSettings>
#include <QStringList>

// What a queue file will start, before anything runs: for each game its jobs use, the game
// folder (the queue file's own or the stored one, and which), the program that starts and
// the launch profile it starts through. A queue file from elsewhere can name any folder;
// this shows which program that would run.
// A game folder as a run of the queue file takes it: the file's own, else the stored one.
struct RunFolder
{
    QString path; // empty: neither gives one
    bool fromQueue = false;
    QString stored; // the stored folder, whichever is taken
};
RunFolder runFolder(const QueueFile &queue, GameFolder folder, const QSettings &store);

QStringList gameStartLines(const QueueFile &queue, const QSettings &store,
                           const RunOptions &options);
