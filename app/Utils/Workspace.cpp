/*
 * Asks the desktop's file manager over D-Bus to select an item and falls back to opening the
 * folder around it. selectFile() first checks that something stands at the path, then sends an
 * asynchronous call if the bus is connected. A missing connection or an error reply leads to
 * openFolderOf(), which reports through the same callback. The bus and folder opener in use are
 * held by one shared object.
 */
#include "Utils/Workspace.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kInterface = QStringLiteral("org.freedesktop.FileManager1");
// A file manager started by this call may take a moment to come up; one that has not answered
// by then is taken as absent, and the folder is opened instead.
constexpr int kShowItemsTimeoutMs = 8000;

// exists() follows links, so a link whose target is gone needs the isSymLink() test to count as
// present.
bool standsAt(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && (info.exists() || info.isSymLink());
}

} // namespace

Workspace::Workspace(QObject* parent) : QObject(parent) {}

Workspace* Workspace::instance()
{
    // The application object owns the instance and deletes it; the QPointer then turns null, and
    // the next call creates a new one.
    static QPointer<Workspace> shared;
    if (!shared)
        shared = new Workspace(QCoreApplication::instance());
    return shared;
}

void Workspace::useBus(std::optional<QDBusConnection> bus)
{
    instance()->m_bus = std::move(bus);
}

void Workspace::setFolderOpener(FolderOpener opener)
{
    instance()->m_opener = std::move(opener);
}

// done may run before this returns, when nothing is at the path or no bus is connected, or later
// from the event loop.
void Workspace::selectFile(const QString& path, Done done)
{
    if (!standsAt(path)) {
        done(false);
        return;
    }
    Workspace* self = instance();
    const QDBusConnection bus = self->m_bus ? *self->m_bus : QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        self->openFolderOf(path, done);
        return;
    }
    QDBusMessage show = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ShowItems"));
    show << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(show, kShowItemsTimeoutMs), self);
    connect(watcher, &QDBusPendingCallWatcher::finished, self,
            [self, path, done = std::move(done)](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                // A timeout arrives as an error too, just like an absent service.
                if (QDBusPendingReply<>(*call).isError())
                    self->openFolderOf(path, done);
                else
                    done(true);
            });
}

void Workspace::openFolderOf(const QString& path, const Done& done) const
{
    // For "/tmp/a/b.txt" this is "/tmp/a".
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    done(m_opener ? m_opener(folder) : QDesktopServices::openUrl(folder));
}
