#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

// Notes when each result line appears in a game's result log while the game runs, on the
// clock the frame-time layer stamps presents with: the log is polled every PollMs, only the
// bytes added since are read, and a line counts once its line feed is there. A new line's
// time is the log's modification time, which the poll interval does not blur, kept between
// the poll that last saw the log without it and the poll that finds it.
class ResultLineWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int PollMs = 50;

    explicit ResultLineWatch(QObject *parent = nullptr);

    // Watches the log from its present size on, forgetting the times noted before.
    void start(const QString &logPath);
    // One last look at the log, then no more polls.
    void stop();
    bool isActive() const { return timer.isActive(); }

    // Reads what was added to the log since the last poll (the timer calls it).
    void poll();

    // The times of the result lines seen, in the log's order (CLOCK_MONOTONIC nanoseconds).
    QList<qint64> lineTimes() const { return times; }

private:
    QTimer timer;
    QString path;
    qint64 offset = 0;
    QByteArray pending; // the start of a line whose line feed has not come yet
    qint64 lastPollNs = 0;
    QList<qint64> times;
};
