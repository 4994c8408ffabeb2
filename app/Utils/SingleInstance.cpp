#include "Utils/SingleInstance.h"

#include "Utils/AppLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

const QByteArray kReopen = QByteArrayLiteral("reopen\n");
// Connecting to a live local socket completes at once; this only bounds a wedged peer.
constexpr int kSocketWaitMs = 2000;
constexpr int kLockWaitMs = 5000;
constexpr qint64 kMaxRequestBytes = 64;

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name))
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

QString SingleInstance::nameFor(const QString& supportFolder)
{
    const QByteArray digest = QCryptographicHash::hash(QFileInfo(supportFolder).absoluteFilePath().toUtf8(),
                                                       QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(16);
    const QString base = QStringLiteral(ZOVO_BUNDLE_ID ".") + QString::fromLatin1(digest);
    // The runtime folder belongs to the user alone (0700); without one Qt uses the temp folder.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? base : runtime + QStringLiteral("/") + base;
}

SingleInstance::Role SingleInstance::start()
{
    const QString lockPath = QFileInfo(m_name).isAbsolute() ? m_name + QStringLiteral(".lock")
                                                            : QDir::temp().filePath(m_name + QStringLiteral(".lock"));
    QLockFile lock(lockPath);
    // A lock whose holder died is taken over; a live holder finishes within moments.
    if (!lock.tryLock(kLockWaitMs)) {
        qCWarning(lcTolvex, "Another start of Tolvex holds %s", qPrintable(lockPath));
        return Role::Failed;
    }
    if (askRunningToReopen())
        return Role::Secondary;
    // Nobody answered: whatever socket is there was left by a process that is gone.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name)) {
        qCWarning(lcTolvex, "Tolvex can't listen on %s: %s", qPrintable(m_name), qPrintable(m_server.errorString()));
        return Role::Failed;
    }
    qCDebug(lcTolvex, "single instance: listening");
    return Role::Primary;
}

bool SingleInstance::askRunningToReopen()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kSocketWaitMs))
        return false;
    socket.write(kReopen);
    // Once written, the request waits in the socket for the running process to read it, even
    // after this one has gone.
    if (!socket.waitForBytesWritten(kSocketWaitMs))
        qCWarning(lcTolvex, "The running Tolvex did not take the request to show its window");
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine(kMaxRequestBytes) == kReopen)
                    emit reopenRequested();
            }
            // A peer that sends no line within bounds is not one of ours.
            if (socket->bytesAvailable() > kMaxRequestBytes)
                socket->abort();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // The request may already be waiting, its sender gone.
        read();
        if (socket->state() == QLocalSocket::UnconnectedState)
            socket->deleteLater();
    }
}
