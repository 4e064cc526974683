#pragma once

#include <QLockFile>
#include <QString>

// One benchmark run at a time on a machine, between the window and the headless runner:
// games are found by process name, so two runs would take each other's game for their own.
// A lock file in the program's data folder, held for the length of a run; a lock left by a
// process that has died is taken over.
class RunLock
{
public:
    explicit RunLock(const QString &path = defaultPath());

    // Takes the lock; false with the reason in words for the user when another run holds it.
    bool take(QString *why);
    void release();
    bool held() const { return lock.isLocked(); }

    // run.lock in the program's data folder.
    static QString defaultPath();

private:
    QLockFile lock;
};
