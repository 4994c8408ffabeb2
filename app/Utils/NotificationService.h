#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

// Short-lived notices (the "Working" refusal) through the desktop's notification server
// (org.freedesktop.Notifications). A later notice with the same identifier replaces the earlier
// one; 5 seconds after each delivery every notice the application delivered is closed. Without
// a notification server the notice is dropped silently. Main thread only.
class NotificationService : public QObject {
    Q_OBJECT

public:
    static constexpr int kRemovalDelayMs = 5000;

    // title and subTitle are shown as given; the close button reads "OK" in the chosen language.
    static void showNotification(const QString& id, const QString& title, const QString& subTitle);

    // The shared instance, created on first use; it lives as long as the application.
    static NotificationService* instance();

    // Tests point the service at a private bus; std::nullopt returns to the session bus.
    static void useBus(std::optional<QDBusConnection> bus);

private:
    explicit NotificationService(QObject* parent);

    struct Notice {
        QString title;
        QString subTitle;
    };
    // Per identifier: whether the server has yet to answer, and what to show once it has.
    struct Sending {
        bool awaitingServer = false;
        std::optional<Notice> next;
    };

    QDBusConnection bus() const;
    void deliver(const QString& id, const Notice& notice);
    void answered(const QString& id, std::optional<uint> serverId);
    void removeAllDelivered();

    std::optional<QDBusConnection> m_bus;
    QHash<QString, uint> m_serverIds; // our identifier -> server's id, for replacement
    QHash<QString, Sending> m_sending;
    QSet<uint> m_delivered;
};
