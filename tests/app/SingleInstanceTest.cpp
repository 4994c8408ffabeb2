#include "OffscreenTest.h"

#include "Utils/SingleInstance.h"

#include "Platform/FolderLock.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

// A peer check that trusts no one, as for a process of another user.
bool nobody(qintptr)
{
    return false;
}

} // namespace

// Processes are stood in for by objects: a second SingleInstance of this process on the same
// folder is a later start, and a lock taken through a descriptor of the test's own is another
// process's.
class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(data()));
    }

    void laterStartAsksTheFirstToReopen()
    {
        const QString name = m_dir->filePath(QStringLiteral("first"));
        SingleInstance first(data(), name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);

        for (int start = 1; start <= 2; ++start) {
            SingleInstance later(data(), name);
            QCOMPARE(later.start(), SingleInstance::Role::Secondary);
            QTRY_COMPARE(reopened.size(), start);
        }
    }

    // A process killed outright leaves its socket file behind; nobody answers on it.
    void socketLeftByADeadProcessIsReplaced()
    {
        const QString name = m_dir->filePath(QStringLiteral("stale"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof(address.sun_path) - 1);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(name));

        SingleInstance next(data(), name);
        QCOMPARE(next.start(), SingleInstance::Role::Primary);
        SingleInstance later(data(), name);
        QCOMPARE(later.start(), SingleInstance::Role::Secondary);
    }

    void stoppedInstanceMakesRoomForTheNext()
    {
        const QString name = m_dir->filePath(QStringLiteral("stopped"));
        {
            SingleInstance first(data(), name);
            QCOMPARE(first.start(), SingleInstance::Role::Primary);
        }
        SingleInstance next(data(), name);
        QCOMPARE(next.start(), SingleInstance::Role::Primary);
    }

    void anythingButTheRequestIsIgnored()
    {
        const QString name = m_dir->filePath(QStringLiteral("noise"));
        SingleInstance first(data(), name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);

        QLocalSocket stranger;
        stranger.connectToServer(name);
        QVERIFY(stranger.waitForConnected(2000));
        stranger.write(QByteArray("quit\n") + QByteArray(200, 'x'));
        QVERIFY(stranger.waitForBytesWritten(2000));
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(reopened.size(), 0);
    }

    // The lock decides, not the socket: a listener there while the library is free (left by
    // anyone) does not stop the start and hears nothing.
    void aListenerWithoutTheLockIsNotTheOne()
    {
        const QString name = m_dir->filePath(QStringLiteral("planted"));
        QLocalServer planted;
        QVERIFY(planted.listen(name));

        SingleInstance first(data(), name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QVERIFY(!planted.hasPendingConnections());
    }

    // Held by a process that can't be reached from here (another runtime folder): this start is
    // told so and sends nothing.
    void heldElsewhereAndUnreachable()
    {
        const int other = holdLockAsAnotherProcess();
        QVERIFY(other >= 0);
        SingleInstance later(data(), m_dir->filePath(QStringLiteral("nobody-listens")));
        QCOMPARE(later.start(), SingleInstance::Role::Elsewhere);
        ::close(other);
    }

    // Both ends check who runs the other: a peer of another user neither receives the request
    // nor has its own heard.
    void aPeerOfAnotherUserIsIgnored()
    {
        const QString name = m_dir->filePath(QStringLiteral("peer"));
        const int other = holdLockAsAnotherProcess();
        QVERIFY(other >= 0);
        QLocalServer listener;
        QVERIFY(listener.listen(name));
        SingleInstance later(data(), name, &nobody);
        QCOMPARE(later.start(), SingleInstance::Role::Elsewhere);
        QVERIFY(listener.waitForNewConnection(1000));
        QLocalSocket* accepted = listener.nextPendingConnection();
        QVERIFY(accepted);
        QVERIFY(!accepted->waitForReadyRead(200) && accepted->bytesAvailable() == 0);
        listener.close();
        ::close(other);

        SingleInstance first(data(), name, &nobody);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        QLocalSocket stranger;
        stranger.connectToServer(name);
        QVERIFY(stranger.waitForConnected(2000));
        stranger.write("reopen\n");
        QVERIFY(stranger.waitForBytesWritten(2000));
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(reopened.size(), 0);
    }

    // The check itself, against a real listener of another user (only root can make one).
    void aListenerOfAnotherUidFailsTheCheck()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to run a listener as another user");
        const QString folder = m_dir->filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
        const QByteArray name = QFile::encodeName(folder + QStringLiteral("/listener"));
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Only calls that are safe after fork.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 1) != 0)
                ::_exit(1);
            (void)!::write(ready[1], "x", 1);
            for (;;)
                ::pause(); // until killed
        }
        const auto reap = qScopeGuard([child] {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        });
        ::close(ready[1]);
        char started = 0;
        const bool listening = ::read(ready[0], &started, 1) == 1;
        ::close(ready[0]);
        QVERIFY(listening);

        QLocalSocket socket;
        socket.connectToServer(QFile::decodeName(name));
        QVERIFY(socket.waitForConnected(2000));
        QVERIFY(!SingleInstance::runsAsThisUser(socket.socketDescriptor()));
        socket.abort();

        // And one of this user passes.
        QLocalServer own;
        QVERIFY(own.listen(m_dir->filePath(QStringLiteral("own"))));
        QLocalSocket mine;
        mine.connectToServer(own.fullServerName());
        QVERIFY(mine.waitForConnected(2000));
        QVERIFY(SingleInstance::runsAsThisUser(mine.socketDescriptor()));
    }

    // Each data folder is its own library with its own process. The socket is named after the
    // folder itself, so every path to it meets the same one, in the runtime folder only while that
    // is the user's own and private; else in a private folder inside the data folder.
    void namePerLibraryInAPrivateFolder()
    {
        const QString run = m_dir->filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(run));
        QVERIFY(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString other = m_dir->filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(other));
        const QString link = m_dir->filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(data(), link));

        const QString one = SingleInstance::nameFor(data(), run);
        QCOMPARE(QFileInfo(one).path(), run);
        QVERIFY(QFileInfo(one).fileName().startsWith(QStringLiteral(ZOVO_BUNDLE_ID ".")));
        QCOMPARE(SingleInstance::nameFor(link, run), one);
        QVERIFY(SingleInstance::nameFor(other, run) != one);

        QVERIFY(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
        QCOMPARE(SingleInstance::nameFor(data(), run), data() + QStringLiteral("/.run/instance"));
        QCOMPARE(SingleInstance::nameFor(data(), QString()), data() + QStringLiteral("/.run/instance"));

        // That folder is made for the user alone when the one starts listening.
        SingleInstance first(data(), SingleInstance::nameFor(data(), QString()));
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        struct stat made = {};
        QCOMPARE(::lstat(QFile::encodeName(data() + QStringLiteral("/.run")).constData(), &made), 0);
        QVERIFY(S_ISDIR(made.st_mode));
        QCOMPARE(made.st_mode & 0777, mode_t(0700));
        SingleInstance later(link, SingleInstance::nameFor(link, QString()));
        QCOMPARE(later.start(), SingleInstance::Role::Secondary);
    }

private:
    QString data() const { return m_dir->filePath(QStringLiteral("data")); }

    // The library's lock, taken through a descriptor of the test's own as another process would.
    int holdLockAsAnotherProcess() const
    {
        const QByteArray file = QFile::encodeName(data() + QLatin1Char('/') + Zovo::FolderLock::fileName);
        const int fd = ::open(file.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
