#include "OffscreenTest.h"

#include "Utils/SingleInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void laterStartAsksTheFirstToReopen()
    {
        const QString name = m_dir.filePath(QStringLiteral("first"));
        SingleInstance first(name);
        QCOMPARE(first.start(), SingleInstance::Role::Primary);
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);

        for (int start = 1; start <= 2; ++start) {
            SingleInstance later(name);
            QCOMPARE(later.start(), SingleInstance::Role::Secondary);
            QTRY_COMPARE(reopened.size(), start);
        }
    }

    // A process killed outright leaves its socket file behind; nobody answers on it.
    void socketLeftByADeadProcessIsReplaced()
    {
        const QString name = m_dir.filePath(QStringLiteral("stale"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof(address.sun_path) - 1);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(name));

        SingleInstance next(name);
        QCOMPARE(next.start(), SingleInstance::Role::Primary);
        SingleInstance later(name);
        QCOMPARE(later.start(), SingleInstance::Role::Secondary);
    }

    void stoppedInstanceMakesRoomForTheNext()
    {
        const QString name = m_dir.filePath(QStringLiteral("stopped"));
        {
            SingleInstance first(name);
            QCOMPARE(first.start(), SingleInstance::Role::Primary);
        }
        SingleInstance next(name);
        QCOMPARE(next.start(), SingleInstance::Role::Primary);
    }

    void anythingButTheRequestIsIgnored()
    {
        const QString name = m_dir.filePath(QStringLiteral("noise"));
        SingleInstance first(name);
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

    // Each data folder is its own library with its own process; the socket lives in the
    // user's private runtime folder.
    void namePerLibraryInTheRuntimeFolder()
    {
        const QString one = SingleInstance::nameFor(QStringLiteral("/home/a/.local/share/" ZOVO_BUNDLE_ID));
        const QString other = SingleInstance::nameFor(QStringLiteral("/tmp/elsewhere/" ZOVO_BUNDLE_ID));
        QVERIFY(one != other);
        QCOMPARE(one, SingleInstance::nameFor(QStringLiteral("/home/a/.local/share/" ZOVO_BUNDLE_ID)));
        QVERIFY(QFileInfo(one).fileName().startsWith(QStringLiteral(ZOVO_BUNDLE_ID ".")));
        QCOMPARE(QFileInfo(one).path(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
