#include "Utils/SingleInstance.h"

#include "Utils/AppLog.h"

#include "Platform/FolderLock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using Zovo::FolderLock;

namespace {

const QByteArray kReopen = QByteArrayLiteral("reopen\n");
// Connecting to a live local socket completes at once; this only bounds a wedged peer.
constexpr int kSocketWaitMs = 2000;
// How long a later start keeps trying to reach the one, which may have taken the lock a moment
// ago and not be listening yet.
constexpr int kReachWaitMs = 2000;
constexpr int kRetryMs = 100;
constexpr qint64 kMaxRequestBytes = 64;

// A folder of this user's, itself and not a link, that no one else may enter or change.
bool isPrivateFolder(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// What names the folder whatever path reaches it: its device and inode; its path while it
// can't be looked at.
QByteArray folderKey(const QString& folder)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
        return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino));
    return QFileInfo(folder).absoluteFilePath().toUtf8();
}

QString fallbackFolder(const QString& supportFolder)
{
    return supportFolder + QStringLiteral("/.run");
}

} // namespace

SingleInstance::SingleInstance(QString supportFolder, QString socketName, PeerCheck peerCheck, QObject* parent)
    : QObject(parent)
    , m_supportFolder(std::move(supportFolder))
    , m_name(socketName.isEmpty() ? nameFor(m_supportFolder) : std::move(socketName))
    , m_peerCheck(peerCheck ? std::move(peerCheck) : PeerCheck(&SingleInstance::runsAsThisUser))
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::nameFor(const QString& supportFolder, const QString& runtimeFolder)
{
    if (runtimeFolder.isEmpty() || !isPrivateFolder(runtimeFolder))
        return fallbackFolder(supportFolder) + QStringLiteral("/instance");
    const QByteArray digest = QCryptographicHash::hash(folderKey(supportFolder), QCryptographicHash::Sha256).toHex().left(16);
    return runtimeFolder + QStringLiteral("/" ZOVO_BUNDLE_ID ".") + QString::fromLatin1(digest);
}

QString SingleInstance::nameFor(const QString& supportFolder)
{
    return nameFor(supportFolder, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

bool SingleInstance::runsAsThisUser(qintptr descriptor)
{
#if defined(__linux__)
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(descriptor), &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

SingleInstance::Role SingleInstance::start()
{
    const FolderLock::Outcome lock = FolderLock::acquire(m_supportFolder);
    switch (lock.status) {
    case FolderLock::Status::Held:
        if (!lock.joined) {
            m_lock = lock.lock;
            listen();
            return Role::Primary;
        }
        // This process serves the library already: a later start like any other.
        [[fallthrough]];
    case FolderLock::Status::Busy:
        return askRunningToReopen() ? Role::Secondary : Role::Elsewhere;
    case FolderLock::Status::Failed:
        break;
    }
    qCWarning(lcTolvex, "The data folder %s can't be locked: %s", qPrintable(m_supportFolder),
              qPrintable(qt_error_string(lock.error)));
    const bool unwritable = lock.error == ENOENT || lock.error == EACCES || lock.error == EROFS || lock.error == EPERM;
    return unwritable ? Role::Unusable : Role::Failed;
}

void SingleInstance::listen()
{
    const QString folder = QFileInfo(m_name).path();
    if (folder == fallbackFolder(m_supportFolder)) {
        // Made for the user alone; one that others may enter is narrowed first.
        (void)::mkdir(QFile::encodeName(folder).constData(), 0700);
        (void)::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    if (!isPrivateFolder(folder)) {
        qCWarning(lcTolvex, "Later starts of Tolvex can't reach this one: %s is not a private folder", qPrintable(folder));
        return;
    }
    // Holding the lock, this process is the one: whatever socket is there was left by one gone.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name)) {
        qCWarning(lcTolvex, "Later starts of Tolvex can't reach this one: no socket at %s: %s", qPrintable(m_name),
                  qPrintable(m_server.errorString()));
        return;
    }
    qCDebug(lcTolvex, "single instance: listening");
}

bool SingleInstance::askRunningToReopen()
{
    const QDeadlineTimer deadline(kReachWaitMs);
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(kSocketWaitMs)) {
            if (!m_peerCheck(socket.socketDescriptor())) {
                qCWarning(lcTolvex, "A process of another user listens at %s: ignored", qPrintable(m_name));
                socket.abort();
                return false;
            }
            socket.write(kReopen);
            // Once written, the request waits in the socket for the running process to read it,
            // even after this one has gone.
            if (!socket.waitForBytesWritten(kSocketWaitMs))
                qCWarning(lcTolvex, "The running Tolvex did not take the request to show its window");
            socket.disconnectFromServer();
            return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kRetryMs);
    }
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!m_peerCheck(socket->socketDescriptor())) {
            qCWarning(lcTolvex, "A process of another user reached the single-instance socket: ignored");
            socket->abort();
            socket->deleteLater();
            continue;
        }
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
