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

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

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

void NotificationService::useBus(std::optional<QDBusConnection> bus)
{
    NotificationService* service = instance();
    service->m_bus = std::move(bus);
    service->m_serverIds.clear();
    service->m_delivered.clear();
}

void NotificationService::showNotification(const QString& id, const QString& title, const QString& subTitle)
{
    instance()->deliver(id, title, subTitle);
}

QDBusConnection NotificationService::bus() const
{
    return m_bus ? *m_bus : QDBusConnection::sessionBus();
}

void NotificationService::deliver(const QString& id, const QString& title, const QString& subTitle)
{
    const QDBusConnection connection = bus();
    if (!connection.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Clicking the notice ("default") or its close button does nothing in the application.
    const QStringList actions = {
        QStringLiteral("default"), QString(),
        QStringLiteral("ok"), SwitchLanguageUtil::getLocalString(QStringLiteral("OK")),
    };
    notify << SettingInfo::valueOf(QStringLiteral("Tolvex")) << m_serverIds.value(id, 0u) << QString() << title
           << subTitle << actions << QVariantMap() << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isValid())
            delivered(id, reply.value());
    });
}

void NotificationService::delivered(const QString& id, uint serverId)
{
    m_serverIds.insert(id, serverId);
    m_delivered.insert(serverId);
    QTimer::singleShot(kRemovalDelayMs, Qt::PreciseTimer, this, &NotificationService::removeAllDelivered);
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
    m_serverIds.clear();
}
