#pragma once

#include <QObject>
#include <QString>

// The run's word to the desktop beyond the window: its progress on the window's taskbar or
// dock entry, and a notification when the run ends whose click brings the window back. On
// Linux both go over the session bus: the launcher-entry "Update" signal that task managers
// and docks show, and org.freedesktop.Notifications. Without a session bus or a notification
// service nothing is shown and nothing fails.
class DesktopProgress : public QObject
{
    Q_OBJECT
public:
    // busAddress: the bus to use; empty for the session bus.
    explicit DesktopProgress(const QString &busAddress = QString(), QObject *parent = nullptr);
    ~DesktopProgress() override;

    // The share of the queue that is done, 0 to 1, shown on the entry while visible.
    void showProgress(double fraction, bool visible);

    // A notification; activating it emits activated().
    void notify(const QString &summary, const QString &body);

signals:
    void activated();
    // The service answered a notify(): shown or not (no service, an error).
    void notifyAnswered(bool shown);

private slots:
    void actionInvoked(uint id, const QString &action);

private:
    // The connection's name, joining the bus on the first call.
    QString busName();

    QString address;         // empty for the session bus
    QString connectionName;  // null until the bus is joined
    uint notificationId = 0; // of the last notification the service took
    bool progressShown = false;
    double shownFraction = -1; // as last sent; the signal goes out only when it changes
};
