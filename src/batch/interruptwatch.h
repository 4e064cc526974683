#pragma once

#include <QObject>

// The user's interrupt as a Qt signal, delivered through the event loop. On Linux SIGINT and
// SIGTERM: the handler only writes a byte into a socket pair, whose other end the event loop
// watches. On Windows Ctrl+C, Ctrl+Break and the console's closing: the console's control
// handler, which runs on a thread of its own, sets an event that the event loop watches.
class InterruptWatch : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;

signals:
    void interrupted();
};
