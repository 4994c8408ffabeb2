#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A D-Bus daemon of the test's own, without service activation, so no real desktop service
// answers; fake services register on it. Stopped, with every connection made through it, when
// the object goes.
// Thread-safety: one thread (the test's).
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isValid() const { return !m_address.isEmpty(); }
    // The bus address, or an empty text when the daemon did not start.
    const QString& address() const { return m_address; }

    // A connection to the bus under a name of the caller's, closed with the bus.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
