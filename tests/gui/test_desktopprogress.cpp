// The word to the desktop over a private session bus that the test starts: a notification
// service of the test's own receives the notification, the launcher-entry signal is caught
// as docks catch it, and a click on the notification ("ActionInvoked") is answered. Without
// a service or without a bus nothing fails.
#include "desktopprogress.h"
#include "testenvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

// What a notification server is asked: Notify() of org.freedesktop.Notifications, with the
// arguments the freedesktop protocol gives it.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Note
    {
        QString app, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Note> notes;
    QList<QPair<QString, QVariantMap>> updates; // launcher-entry "Update" signals

public slots:
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints,
                int timeout)
    {
        Q_UNUSED(replaces)
        notes.append({app, icon, summary, body, actions, hints, timeout});
        qInfo().noquote() << "Notify:" << app << icon << summary << body << actions << hints
                          << timeout;
        return uint(40 + notes.size());
    }
    void update(const QString &app, const QVariantMap &properties)
    {
        updates.append({app, properties});
        qInfo().noquote() << "LauncherEntry.Update:" << app << properties;
    }
};

class TestDesktopProgress : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QProcess daemon;
    QString address;

    // A connection of the test's own to the private bus, as another program would have.
    QDBusConnection serviceBus(const QString &name)
    {
        return QDBusConnection::connectToBus(address, name);
    }

    static bool sendAction(QDBusConnection &bus, uint id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << QStringLiteral("default");
        return bus.send(signal);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A bus of its own that activates no service: the desktop's notification daemon is
        // never started by a test.
        QFile config(dir.filePath(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(
            QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                .arg(dir.path())
                .toUtf8());
        config.close();
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config.fileName(),
                      QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY2(daemon.waitForStarted(), "dbus-daemon cannot be started (package dbus-daemon)");
        QTRY_VERIFY(daemon.canReadLine());
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        QVERIFY(!address.isEmpty());
    }

    void cleanupTestCase()
    {
        daemon.kill();
        daemon.waitForFinished();
    }

    void progressNotificationAndClick()
    {
        QDBusConnection service = serviceBus(QStringLiteral("service"));
        QVERIFY(service.isConnected());
        FakeNotifications fake;
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
        QVERIFY(service.connect(
            QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
            QStringLiteral("Update"), &fake, SLOT(update(QString, QVariantMap))));
        {
            DesktopProgress desktop(address);
            desktop.showProgress(0.25, true);
            desktop.showProgress(0.25, true); // unchanged: no second signal
            desktop.showProgress(0.5, true);
            QTRY_COMPARE(fake.updates.size(), 2);
            QCOMPARE(fake.updates.at(0).first, QStringLiteral("application://quillmark.desktop"));
            QCOMPARE(fake.updates.at(0).second.value(QStringLiteral("progress")).toDouble(), 0.25);
            QCOMPARE(fake.updates.at(0).second.value(QStringLiteral("progress-visible")).toBool(),
                     true);
            QCOMPARE(fake.updates.at(1).second.value(QStringLiteral("progress")).toDouble(), 0.5);

            QSignalSpy answered(&desktop, &DesktopProgress::notifyAnswered);
            desktop.notify(QStringLiteral("Quillmark: 2 finished, 1 failed"),
                           QStringLiteral("The queue took 12 min."));
            QVERIFY(answered.wait());
            QCOMPARE(answered.first().first().toBool(), true);
            QCOMPARE(fake.notes.size(), 1);
            const FakeNotifications::Note &note = fake.notes.first();
            QCOMPARE(note.app, QStringLiteral("Quillmark"));
            QCOMPARE(note.summary, QStringLiteral("Quillmark: 2 finished, 1 failed"));
            QCOMPARE(note.body, QStringLiteral("The queue took 12 min."));
            QVERIFY(note.actions.contains(QStringLiteral("default")));
            QCOMPARE(note.hints.value(QStringLiteral("desktop-entry")).toString(),
                     QStringLiteral("quillmark"));
            QCOMPARE(note.timeout, -1);

            // A click on another program's notification is not ours; a click on ours is. The
            // signals arrive in the order sent: once ours is in, the other was handled.
            QSignalSpy activated(&desktop, &DesktopProgress::activated);
            QVERIFY(sendAction(service, 40));
            QVERIFY(sendAction(service, 41));
            QTRY_VERIFY(activated.count() > 0);
            QCOMPARE(activated.count(), 1);
        }
        // Going away, the entry's progress is hidden.
        QTRY_COMPARE(fake.updates.size(), 3);
        QCOMPARE(fake.updates.last().second.value(QStringLiteral("progress-visible")).toBool(),
                 false);
        service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    }

    void withoutServiceOrBusNothingFails()
    {
        DesktopProgress noService(address);
        QSignalSpy answered(&noService, &DesktopProgress::notifyAnswered);
        noService.showProgress(1, true);
        noService.notify(QStringLiteral("Quillmark: 1 finished"), QString());
        QVERIFY(answered.wait());
        QCOMPARE(answered.first().first().toBool(), false);

        DesktopProgress noBus(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("none")));
        noBus.showProgress(1, true);
        noBus.notify(QStringLiteral("Quillmark: 1 finished"), QString());
    }
};

QUILLMARK_TEST_MAIN(TestDesktopProgress)
#include "test_desktopprogress.moc"
