#pragma once

#include <QString>
#include <QStringList>

// How a 32-bit x86 test program is started on this machine: itself when the kernel runs 32-bit
// programs, else through qemu-i386 (qemu-user), which runs it in the same process, so its
// process id and environment are the program's own.
struct Program32
{
    QStringList prefix; // empty: started as it is
    QString skipReason; // not empty: it cannot be started here, and why
};

// The program is started once with wrongArguments, which it must answer with exit status 2.
Program32 howToStart32Bit(const QString &program, const QStringList &wrongArguments);
