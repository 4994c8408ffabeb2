#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A D-Bus daemon of the test's own, which activates no service: only what the test itself
// registers answers on it. Started by start(), stopped on destruction.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // The bus address, or an empty text when the daemon did not start.
    QString start();

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};
