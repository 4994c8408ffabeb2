/*
 * Sends notices to the desktop's notification server over D-Bus without blocking. deliver() sends
 * one call per identifier at a time, and answered() records the server's id, starts the removal
 * timer and sends whatever waited meanwhile. removeAllDelivered() then closes what was delivered
 * and forgets the ids.
 */
#include "Utils/NotificationService.h"

#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The pointer turns null when the application object deletes the service, so instance() never
// returns a dangling one.
QPointer<NotificationService>& shared()
{
    static QPointer<NotificationService> service;
    return service;
}

} // namespace

NotificationService::NotificationService(QObject* parent) : QObject(parent) {}

NotificationService* NotificationService::instance()
{
    QPointer<NotificationService>& service = shared();
    // Owned by the application object, so it goes before the event loop's machinery does.
    if (!service)
        service = new NotificationService(QCoreApplication::instance());
    return service;
}

// Server ids mean something only to the server that gave them, so the records are dropped with the
// old bus.
void NotificationService::useBus(std::optional<QDBusConnection> bus)
{
    NotificationService* service = instance();
    service->m_bus = std::move(bus);
    service->m_serverIds.clear();
    service->m_sending.clear();
    service->m_delivered.clear();
}

void NotificationService::showNotification(const QString& id, const QString& title, const QString& subTitle)
{
    instance()->deliver(id, {title, subTitle});
}

QDBusConnection NotificationService::bus() const
{
    return m_bus ? *m_bus : QDBusConnection::sessionBus();
}

void NotificationService::deliver(const QString& id, const Notice& notice)
{
    const QDBusConnection connection = bus();
    // Leaving before m_sending is touched keeps the identifier from being marked as awaiting an
    // answer that can't come.
    if (!connection.isConnected())
        return;
    // The server's id for this identifier is known only once it has answered; until then a new
    // notice waits, so that it replaces the earlier one rather than showing beside it.
    Sending& sending = m_sending[id];
    if (sending.awaitingServer) {
        // Only the latest waiting notice is kept: with A sent and unanswered, B and then C
        // arriving, C overwrites B and follows A.
        sending.next = notice;
        return;
    }
    sending.awaitingServer = true;

    QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Clicking the notice ("default") or its close button does nothing in the application.
    const QStringList actions = {
        QStringLiteral("default"), QString(),
        QStringLiteral("ok"), SwitchLanguageUtil::getLocalString(QStringLiteral("OK")),
    };
    // A replaced id of 0 asks for a new notice, and a timeout of -1 leaves the expiry to the
    // server.
    notify << SettingInfo::valueOf(QStringLiteral("Tolvex")) << m_serverIds.value(id, 0u) << QString()
           << notice.title << notice.subTitle << actions << QVariantMap() << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<uint> reply = *call;
        // An error reply is passed on too, as no id; otherwise the identifier would stay blocked
        // and its waiting notice never go out.
        answered(id, reply.isValid() ? std::optional<uint>(reply.value()) : std::nullopt);
    });
}

void NotificationService::answered(const QString& id, std::optional<uint> serverId)
{
    if (serverId) {
        m_serverIds.insert(id, *serverId);
        m_delivered.insert(*serverId);
        // Each delivery starts its own timer, and each timer closes everything: with deliveries at
        // 0 and 4 seconds, both notices close at 5.
        QTimer::singleShot(kRemovalDelayMs, Qt::PreciseTimer, this, &NotificationService::removeAllDelivered);
    }
    Sending& sending = m_sending[id];
    sending.awaitingServer = false;
    // The flag is lowered and the slot emptied before deliver() runs, or it would queue the notice
    // again instead of sending it.
    if (const std::optional<Notice> next = std::exchange(sending.next, std::nullopt))
        deliver(id, *next);
}

void NotificationService::removeAllDelivered()
{
    const QDBusConnection connection = bus();
    for (const uint serverId : std::as_const(m_delivered)) {
        QDBusMessage close = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                            QStringLiteral("CloseNotification"));
        close << serverId;
        connection.send(close);
    }
    m_delivered.clear();
    // With the ids forgotten, the next notice of an identifier starts afresh with 0 rather than
    // naming a closed one.
    m_serverIds.clear();
}
