#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

// Ends the program as soon as a window has been painted for the first time, so that a
// program's run time is its time from start to the window shown. Both start-up programs
// end this way, so the comparison holds no tear-down on either side.
class ExitWhenShown : public QObject
{
public:
    explicit ExitWhenShown(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            // After this paint has been delivered.
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen = false;
};
