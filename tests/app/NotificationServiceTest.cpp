/*
 * Runs NotificationService against a recording server on a private D-Bus daemon and checks what
 * arrives, what replaces what, and when notices are closed. The server sits on one connection and
 * the service gets another, so a call is seen only once the event loop has run; the tests
 * therefore poll or wait. The server object and its clock are shared, and a test starts by
 * resetting them. The last test gives up the bus name and swaps the service's connection, so tests
 * added after it would receive nothing.
 */
#include "OffscreenTest.h"
#include "PrivateBus.h"
#include "ScratchDefaults.h"

#include "Utils/NotificationService.h"
#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QSet>
#include <QtTest>

namespace {

const QString kServiceName = QStringLiteral("org.freedesktop.Notifications");

} // namespace

// Records what a notification server is asked, with times on one clock.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice {
        uint id;
        uint replacesId;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        qint64 at;
    };

    QList<Notice> notified;
    // Filled only for ids that were open. A notice not closed yet reads as 0 here, so its computed
    // age is zero or less and fails the lower bounds.
    QHash<uint, qint64> closedAt;
    QSet<uint> open;
    QElapsedTimer clock;

    // m_lastId runs on across resets, so a late close meant for an earlier test's notice can't hit
    // one of the current test.
    void reset()
    {
        notified.clear();
        closedAt.clear();
        open.clear();
        clock.start();
    }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& /*appIcon*/, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& /*hints*/, int /*expireTimeout*/)
    {
        // An id is reused only while its notice is open. Asking to replace 1 gives 1 again while 1
        // is open, but a new number such as 2 once it is closed.
        const uint id = replacesId != 0 && open.contains(replacesId) ? replacesId : ++m_lastId;
        open.insert(id);
        notified.append({id, replacesId, appName, summary, body, actions, clock.elapsed()});
        return id;
    }

    void CloseNotification(uint id)
    {
        if (open.remove(id))
            closedAt.insert(id, clock.elapsed());
    }

    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

private:
    uint m_lastId = 0;
};

class NotificationServiceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.isValid(), "dbus-daemon did not start");
        QDBusConnection server = m_bus.connect(QStringLiteral("fake-server"));
        QVERIFY(server.isConnected());
        QVERIFY(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_server,
                                      QDBusConnection::ExportAllSlots));
        // The name comes after the object, so a client that finds the name owned also finds the
        // object there.
        QVERIFY(server.registerService(kServiceName));

        QDBusConnection client = m_bus.connect(QStringLiteral("client"));
        QVERIFY(client.isConnected());
        NotificationService::useBus(client);
    }

    void cleanupTestCase() { NotificationService::useBus(std::nullopt); }

    void sameIdentifierReplacesItselfAndGoesAfterFiveSeconds()
    {
        m_server.reset();
        const QString working = SettingInfo::valueOf(QStringLiteral("Working"));
        // The second comes before the server has answered the first, and must still replace it.
        NotificationService::showNotification(QStringLiteral("Show"), working, QString());
        NotificationService::showNotification(QStringLiteral("Show"), working, QStringLiteral("again"));
        QTRY_COMPARE(m_server.notified.size(), 2);
        const auto first = m_server.notified.front();
        QCOMPARE(first.replacesId, 0u);
        QCOMPARE(first.summary, working);
        QCOMPARE(first.body, QString());
        QCOMPARE(first.appName, SettingInfo::valueOf(QStringLiteral("Tolvex")));
        QVERIFY(first.actions.contains(SwitchLanguageUtil::getLocalString(QStringLiteral("OK"))));
        QCOMPARE(m_server.notified[1].replacesId, first.id);
        QCOMPARE(m_server.notified[1].body, QStringLiteral("again"));
        QCOMPARE(m_server.open.size(), 1);

        NotificationService::showNotification(QStringLiteral("Show"), working, QString());
        QTRY_COMPARE(m_server.notified.size(), 3);
        QCOMPARE(m_server.notified[2].replacesId, first.id);

        QTRY_VERIFY_WITH_TIMEOUT(m_server.open.isEmpty(), 5000 + TestBudget::step());
        // The age counts from the first delivery, with 50 ms of slack below five seconds. With
        // first.at at 20, a close at 4970 passes and one at 4969 fails.
        const qint64 after = m_server.closedAt.value(first.id) - first.at;
        QVERIFY2(after >= 4950 && after < 5000 + TestBudget::step(), qPrintable(QString::number(after)));
        QTest::qWait(300); // let the second delivery's removal pass before the next test
    }

    void removalAfterTheFirstDeliveryClosesEveryNotice()
    {
        m_server.reset();
        NotificationService::showNotification(QStringLiteral("Show"), QStringLiteral("first"), QString());
        QTRY_COMPARE(m_server.notified.size(), 1);
        // Puts the second notice about halfway through the first one's time: at the shared removal
        // the first is about 5000 ms old and the second about 2500.
        QTest::qWait(2500);
        NotificationService::showNotification(QStringLiteral("Other"), QStringLiteral("second"), QString());
        QTRY_COMPARE(m_server.notified.size(), 2);
        QCOMPARE(m_server.open.size(), 2);

        QTRY_VERIFY(m_server.open.isEmpty());
        // Both go with the first one's removal: not before it is due, and the second well before
        // its own would be.
        const FakeNotificationServer::Notice& first = m_server.notified[0];
        const FakeNotificationServer::Notice& second = m_server.notified[1];
        for (const FakeNotificationServer::Notice& notice : {first, second}) {
            const qint64 after = m_server.closedAt.value(notice.id) - first.at;
            QVERIFY2(after >= 4950, qPrintable(notice.summary + u' ' + QString::number(after)));
        }
        const qint64 secondAfter = m_server.closedAt.value(second.id) - second.at;
        QVERIFY2(secondAfter < 4950, qPrintable(QString::number(secondAfter)));
    }

    void withoutServerNothingHappens()
    {
        m_server.reset();
        // This constructor looks up the connection made in initTestCase() by its name; only the
        // connection that owns the service name can release it.
        QDBusConnection server(QStringLiteral("fake-server"));
        QVERIFY(server.unregisterService(kServiceName));
        NotificationService::showNotification(QStringLiteral("Show"), QStringLiteral("nobody"), QString());
        // A call that must not come can't be polled for, so a fixed wait gives a stray one time to
        // arrive.
        QTest::qWait(300);
        QVERIFY(m_server.notified.isEmpty());

        // A name without a connection gives a disconnected object. The call after it only has to
        // return, hence no check follows.
        NotificationService::useBus(QDBusConnection(QStringLiteral("never connected")));
        NotificationService::showNotification(QStringLiteral("Show"), QStringLiteral("nobody"), QString());
    }

private:
    ScratchDefaults m_defaults;
    PrivateBus m_bus;
    FakeNotificationServer m_server;
};

QTEST_MAIN(NotificationServiceTest)
#include "NotificationServiceTest.moc"
