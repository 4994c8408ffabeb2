#pragma once

#include <QObject>
#include <QString>

#include <qt6keychain/keychain.h>

#include <functional>
#include <optional>

// One generic password in the desktop's keyring (the Secret Service), found by service and
// account: the copy of a password that the user chose to keep there. The passcode screens reach
// the keyring only through this class.
//
// Contract: every request answers exactly once, on the UI thread and never before the call has
// returned, unless this object is destroyed first (the answer is then dropped). A request never
// blocks the event loop and never waits for ever: a keyring that hasn't answered within the
// timeout fails with "Keychain no answer". The password is never written anywhere but the
// keyring: no insecure fallback file, and nothing of it in a log.
//
// A subclass that answers otherwise (tests' fake keyring) keeps the same contract.
//
// Thread-safety: UI thread only.
class KeychainAccess : public QObject {
    Q_OBJECT

public:
    struct Result {
        bool ok = false;
        // What read() found; none when nothing is stored (which is a success).
        std::optional<QString> value;
        // On failure: the string key of what went wrong, ready for UIUtil::dialogAlert("Error", error).
        QString error;
    };
    using Done = std::function<void(const Result&)>;

    static constexpr int kDefaultTimeoutMs = 10000;

    // The one account the application keeps: "Password".
    static const QString& passwordAccount();

    explicit KeychainAccess(QString service = QStringLiteral(ZOVO_BUNDLE_ID), QObject* parent = nullptr);

    // The accessor a screen holds, for the application's service: the keyring's own unless
    // tests have put another maker in place (an empty maker puts the keyring's back).
    using Maker = std::function<KeychainAccess*(QObject* parent)>;
    static KeychainAccess* make(QObject* parent);
    static void setMaker(Maker maker);

    const QString& service() const { return m_service; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // The stored text, or none when no item exists.
    virtual void read(const QString& account, Done done);
    // Creates the item or replaces its value.
    virtual void store(const QString& value, const QString& account, Done done);
    // Deletes the item; an item that doesn't exist counts as removed.
    virtual void remove(const QString& account, Done done);

    // The string key shown for a keyring failure; empty for NoError.
    static QString errorKey(QKeychain::Error error, const QString& detail);

private:
    enum class Kind { Read, Store, Remove };

    void begin(QKeychain::Job* job, Kind kind, Done done);

    const QString m_service;
    int m_timeoutMs = kDefaultTimeoutMs;
};
