// The session bus: the launcher entry's progress, the notification service's calls and its
// "ActionInvoked" signal.
#include "desktopprogress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString NotificationService = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationPath = QStringLiteral("/org/freedesktop/Notifications");
// The desktop entry the program is installed with: docks match the entry by it.
const QString DesktopEntry = QStringLiteral("quillmark");

} // namespace

DesktopProgress::DesktopProgress(const QString &busAddress, QObject *parent)
    : QObject(parent), address(busAddress)
{}

DesktopProgress::~DesktopProgress()
{
    if (connectionName.isNull())
        return;
    if (progressShown)
        showProgress(shownFraction, false);
    if (!address.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName);
}

// The bus is joined when the run first has something to say, not when the window opens:
// joining starts the bus's own thread and a connection the idle window never uses.
QString DesktopProgress::busName()
{
    if (!connectionName.isNull())
        return connectionName;
    if (address.isEmpty()) {
        connectionName = QDBusConnection::sessionBus().name();
    } else {
        connectionName = QStringLiteral("quillmark-desktop-%1").arg(quintptr(this));
        QDBusConnection::connectToBus(address, connectionName);
    }
    QDBusConnection bus(connectionName);
    if (bus.isConnected()) {
        bus.connect(NotificationService, NotificationPath, NotificationService,
                    QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    }
    return connectionName;
}

void DesktopProgress::showProgress(double fraction, bool visible)
{
    // Hiding what was never shown needs no bus (the idle window asks for it).
    if (!visible && !progressShown)
        return;
    QDBusConnection bus(busName());
    fraction = qBound(0.0, fraction, 1.0);
    if (!bus.isConnected() || (visible == progressShown && fraction == shownFraction))
        return;
    progressShown = visible;
    shownFraction = fraction;
    QDBusMessage update = QDBusMessage::createSignal(
        QStringLiteral("/org/varnok/quillmark/LauncherEntry"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    update << QStringLiteral("application://%1.desktop").arg(DesktopEntry)
           << QVariantMap{{QStringLiteral("progress"), fraction},
                          {QStringLiteral("progress-visible"), visible}};
    bus.send(update);
}

void DesktopProgress::notify(const QString &summary, const QString &body)
{
    QDBusConnection bus(busName());
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        NotificationService, NotificationPath, NotificationService, QStringLiteral("Notify"));
    // The "default" action is the click on the notification itself.
    call << QStringLiteral("Quillmark") << uint(0) << QStringLiteral("quillmark") << summary << body
         << QStringList{QStringLiteral("default"),
                        QCoreApplication::translate("Quillmark", "Show Quillmark")}
         << QVariantMap{{QStringLiteral("desktop-entry"), DesktopEntry}} << int(-1);
    // Asked without waiting: a missing or slow service never holds the window up.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *finished) {
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isValid())
                    notificationId = reply.value();
                finished->deleteLater();
                emit notifyAnswered(reply.isValid());
            });
}

void DesktopProgress::actionInvoked(uint id, const QString &action)
{
    if (id != 0 && id == notificationId && action == QLatin1String("default"))
        emit activated();
}
