/*
 * Starts a dbus-daemon from a configuration written to a temporary folder and takes the address it
 * prints as the sign that it is up. Connections are opened to that address by name, and the names
 * are kept so the destructor can drop them before it stops the daemon.
 */
#include "PrivateBus.h"

#include <QFile>

namespace {

const char kBusConfig[] = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig>\n"
                          "  <type>session</type>\n"
                          "  <listen>unix:dir=%1</listen>\n"
                          "  <policy context=\"default\">\n"
                          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                          "    <allow eavesdrop=\"true\"/>\n"
                          "    <allow own=\"*\"/>\n"
                          "  </policy>\n"
                          "</busconfig>\n";

} // namespace

PrivateBus::PrivateBus()
{
    // Each early return leaves the address empty, which is what isValid() reports.
    if (!m_dir.isValid())
        return;
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly) || config.write(QString::fromLatin1(kBusConfig).arg(m_dir.path()).toUtf8()) < 0)
        return;
    // Closing flushes the text to disk before the daemon reads it.
    config.close();
    // Without forking the daemon stays this QProcess's child, so terminate() reaches it.
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                   QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    // Waits up to ten seconds for the address line, whose newline trimmed() removes.
    if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10000))
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}
