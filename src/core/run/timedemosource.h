#pragma once

#include <QString>
#include <QStringList>

// Where the timedemo a job stages is read from. The game's own timedemos live in their level
// folder. The recordings that ship beside the program are looked for beside the executable
// first and then in the "timedemos" folder of the user's data folder, so that a user of an
// installed program (in /usr/bin) can add them without being root.
struct TimedemoSource
{
    QString path;       // the file to copy; empty when no place has it
    QStringList places; // every file looked for, in order
};

// The user's own folder for the recordings: <data folder>/timedemos.
QString userTimedemoFolder();

TimedemoSource findTimedemoSource(const QString &gameDir, const QString &level,
                                  const QString &demoName, bool demoInAppDir,
                                  const QString &appDir);
