#include "OffscreenTest.h"
#include "PrivateBus.h"

#include "Utils/KeychainAccess.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QtTest>

#include <optional>

namespace {

// Owns the Secret Service's name and never answers anything sent to it, like a keyring stuck
// behind an unlock prompt that nobody sees.
class SilentService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

} // namespace

// Runs on a bus of its own on which no Secret Service exists, set before the keyring library
// first looks for its bus.
class KeychainUnavailableTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.isValid(), "dbus-daemon did not start");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    }

    // Fails at once with its own message, long before the timeout.
    void noSecretServiceIsAnErrorWithinSeconds()
    {
        KeychainAccess keychain(QStringLiteral(ZOVO_BUNDLE_ID ".test"));
        QElapsedTimer clock;
        clock.start();
        const auto answer = ask(keychain, KeychainAccess::kDefaultTimeoutMs * 2);
        QVERIFY(answer);
        QVERIFY(!answer->ok);
        QCOMPARE(answer->error, QStringLiteral("Keychain not available"));
        QVERIFY2(clock.elapsed() < KeychainAccess::kDefaultTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    }

    void silentServiceTimesOut()
    {
        QDBusConnection service = m_bus.connect(QStringLiteral("silent"));
        QVERIFY(service.isConnected());
        QVERIFY(service.registerVirtualObject(QStringLiteral("/"), &m_silent, QDBusConnection::SubPath));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.secrets")));

        KeychainAccess keychain(QStringLiteral(ZOVO_BUNDLE_ID ".test"));
        keychain.setTimeout(1000);
        const auto answer = ask(keychain, 10000);
        QVERIFY(answer);
        QVERIFY(!answer->ok);
        QCOMPARE(answer->error, QStringLiteral("Keychain no answer"));
    }

private:
    static std::optional<KeychainAccess::Result> ask(KeychainAccess& keychain, int waitMs)
    {
        std::optional<KeychainAccess::Result> answer;
        keychain.store(QStringLiteral("never kept"), KeychainAccess::passwordAccount(),
                       [&answer](const KeychainAccess::Result& result) { answer = result; });
        [[maybe_unused]] const bool arrived = QTest::qWaitFor([&] { return answer.has_value(); }, waitMs);
        return answer;
    }

    PrivateBus m_bus;
    SilentService m_silent;
};

QTEST_MAIN(KeychainUnavailableTest)
#include "KeychainUnavailableTest.moc"
