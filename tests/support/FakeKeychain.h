#pragma once

#include "Utils/KeychainAccess.h"

#include <QMap>
#include <QMetaObject>
#include <QStringList>

#include <memory>
#include <utility>

// A keyring in memory in the place of the desktop's, for every accessor the screens make while it
// lives. Its items, which requests fail, and a record of the requests are the test's to set and
// read. Like the real one it answers later, never before a request has returned.
// Thread-safety: UI thread only.
class FakeKeychain {
public:
    struct State {
        QMap<QString, QString> items; // account -> value
        bool failRead = false;
        bool failStore = false;
        bool failRemove = false;
        QString error = QStringLiteral("Keychain fail");
        QStringList requests; // "read <account>", "store <account>", "remove <account>"
    };

    FakeKeychain()
    {
        KeychainAccess::setMaker([state = m_state](QObject* parent) { return new Accessor(state, parent); });
    }
    ~FakeKeychain() { KeychainAccess::setMaker({}); }
    FakeKeychain(const FakeKeychain&) = delete;
    FakeKeychain& operator=(const FakeKeychain&) = delete;

    State& state() { return *m_state; }
    // Forgets items, failures and requests.
    void reset() { *m_state = State(); }

private:
    class Accessor : public KeychainAccess {
    public:
        Accessor(std::shared_ptr<State> state, QObject* parent)
            : KeychainAccess(QStringLiteral(ZOVO_BUNDLE_ID), parent), m_state(std::move(state))
        {
        }

        void read(const QString& account, Done done) override
        {
            m_state->requests << QStringLiteral("read ") + account;
            Result result = outcome(m_state->failRead);
            if (result.ok && m_state->items.contains(account))
                result.value = m_state->items.value(account);
            answer(std::move(done), std::move(result));
        }
        void store(const QString& value, const QString& account, Done done) override
        {
            m_state->requests << QStringLiteral("store ") + account;
            const Result result = outcome(m_state->failStore);
            if (result.ok)
                m_state->items.insert(account, value);
            answer(std::move(done), result);
        }
        void remove(const QString& account, Done done) override
        {
            m_state->requests << QStringLiteral("remove ") + account;
            const Result result = outcome(m_state->failRemove);
            if (result.ok)
                m_state->items.remove(account);
            answer(std::move(done), result);
        }

    private:
        Result outcome(bool fails) const
        {
            Result result;
            result.ok = !fails;
            if (fails)
                result.error = m_state->error;
            return result;
        }
        void answer(Done done, Result result)
        {
            QMetaObject::invokeMethod(
                this, [done = std::move(done), result = std::move(result)] { done(result); }, Qt::QueuedConnection);
        }

        std::shared_ptr<State> m_state;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
