#include "interruptwatch.h"

#include <QWinEventNotifier>

#include <windows.h>

namespace {

HANDLE interruptEvent = nullptr;

// Runs on a thread the system starts for the event. Ctrl+C and Ctrl+Break only set the event:
// returning TRUE keeps the system from ending the program. When the console is closed (or
// the user logs off, or the system shuts down), the system ends the program as soon as this
// returns, so it waits instead: the event loop meanwhile ends the game and writes what the
// run has, and the program's own exit ends this thread. The system ends the program after
// its own time-out anyway (5 s by default).
BOOL WINAPI onConsoleEvent(DWORD type)
{
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        SetEvent(interruptEvent);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        SetEvent(interruptEvent);
        Sleep(INFINITE);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

InterruptWatch::InterruptWatch(QObject *parent) : QObject(parent)
{
    interruptEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr); // resets when waited on
    if (!interruptEvent)
        return;
    auto *notifier = new QWinEventNotifier(interruptEvent, this);
    connect(notifier, &QWinEventNotifier::activated, this, [this] { emit interrupted(); });
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

InterruptWatch::~InterruptWatch()
{
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    // The event stays open: a handler thread that has just started may still set it.
}
