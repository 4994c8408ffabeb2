#include "OffscreenTest.h"

#include "Utils/KeychainAccess.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>
#include <optional>

// Against the real Secret Service of the test session (gnome-keyring, unlocked), under a
// service name of this run's own so no real item is touched.
class KeychainAccessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs a session bus with a Secret Service (run under scripts/session)");
    }

    void storeReadReplaceRemove()
    {
        KeychainAccess keychain(m_service);
        const QString account = KeychainAccess::passwordAccount();

        auto answer = ask([&](auto done) { keychain.read(account, done); });
        QVERIFY(answer && answer->ok);
        QVERIFY(!answer->value);

        answer = ask([&](auto done) { keychain.store(QStringLiteral("first secret"), account, done); });
        QVERIFY(answer && answer->ok);
        answer = ask([&](auto done) { keychain.read(account, done); });
        QVERIFY(answer && answer->ok);
        QCOMPARE(answer->value, std::optional<QString>(QStringLiteral("first secret")));

        answer = ask([&](auto done) { keychain.store(QStringLiteral("sécret, replaced"), account, done); });
        QVERIFY(answer && answer->ok);
        answer = ask([&](auto done) { keychain.read(account, done); });
        QVERIFY(answer && answer->ok);
        QCOMPARE(answer->value, std::optional<QString>(QStringLiteral("sécret, replaced")));

        answer = ask([&](auto done) { keychain.remove(account, done); });
        QVERIFY(answer && answer->ok);
        answer = ask([&](auto done) { keychain.read(account, done); });
        QVERIFY(answer && answer->ok);
        QVERIFY(!answer->value);

        // Nothing there to remove is not a failure.
        answer = ask([&](auto done) { keychain.remove(account, done); });
        QVERIFY(answer && answer->ok);
        QVERIFY(answer->error.isEmpty());
    }

    // A screen closed while its request runs: the answer is dropped, and the request itself
    // still ends cleanly.
    void accessorGoneBeforeTheAnswer()
    {
        bool answered = false;
        auto keychain = std::make_unique<KeychainAccess>(m_service);
        keychain->store(QStringLiteral("late"), KeychainAccess::passwordAccount(), [&answered](const auto&) { answered = true; });
        keychain.reset();
        QTest::qWait(500);
        QVERIFY(!answered);

        KeychainAccess cleanup(m_service);
        const auto removed = ask([&](auto done) { cleanup.remove(KeychainAccess::passwordAccount(), done); });
        QVERIFY(removed && removed->ok);
    }

private:
    // The answer of one request, never given before the request has returned.
    template<class Request>
    static std::optional<KeychainAccess::Result> ask(Request request)
    {
        std::optional<KeychainAccess::Result> answer;
        bool returned = false;
        request([&](const KeychainAccess::Result& result) {
            if (returned)
                answer = result;
        });
        returned = true;
        [[maybe_unused]] const bool arrived = QTest::qWaitFor([&] { return answer.has_value(); }, TestBudget::step());
        return answer;
    }

    const QString m_service =
        QStringLiteral(ZOVO_BUNDLE_ID ".test.") + QString::number(QRandomGenerator::global()->generate64(), 16);
};

QTEST_MAIN(KeychainAccessTest)
#include "KeychainAccessTest.moc"
