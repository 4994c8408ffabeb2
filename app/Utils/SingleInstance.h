#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace Zovo {
class FolderLock;
}

// Keeps to one the processes that work on a library. The library's lock (Zovo::FolderLock, a
// file in the data folder) decides: the process that takes it is the one, and holds it while
// this object lives; the item table's own hold of it (HideTable::main) is the same lock. That
// process also listens on a local socket, so a later start, finding the lock taken, can ask it
// to show its window again; when nobody of this user answers there (the one runs in a session
// with another runtime folder, say), the later start is told so and must leave.
//
// The socket only carries that request, and only between processes of the same user: it lives in
// a folder only the user can enter (the runtime folder when it is the user's own and private,
// else a private folder inside the data folder), and each end checks who runs the other
// (SO_PEERCRED) before trusting it.
// Thread-safety: UI thread only.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        Primary,   // this process holds the library; reopenRequested() reports later starts
        Secondary, // another process holds it and has been asked to reopen
        Elsewhere, // another process holds it and can't be reached from here
        Failed,    // the lock can't be taken: the caller must not touch the library
        // The data folder is missing or can't be written, so no lock file can be made there, and
        // nothing else can be written there either; the item table says so once opened.
        Unusable,
    };
    // Whether the peer of a connected local socket (its native descriptor) may be trusted.
    using PeerCheck = std::function<bool(qintptr descriptor)>;

    // supportFolder: the data folder, which must exist. socketName: the socket's path; empty for
    // nameFor(supportFolder). peerCheck: empty for runsAsThisUser.
    explicit SingleInstance(QString supportFolder, QString socketName = QString(), PeerCheck peerCheck = {},
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    Role start();
    const QString& name() const { return m_name; }

    // The socket path for the library in supportFolder: named after the bundle identifier and the
    // folder itself (its device and inode, so every path to it gives the same name) in
    // runtimeFolder when that is a folder of this user's that no one else may enter; otherwise
    // "instance" in the folder ".run" of the data folder.
    static QString nameFor(const QString& supportFolder, const QString& runtimeFolder);
    // The same in the system's runtime folder for this user.
    static QString nameFor(const QString& supportFolder);
    // Whether the process at the other end of the socket runs as this process's user.
    static bool runsAsThisUser(qintptr descriptor);

signals:
    void reopenRequested();

private:
    // Whether a process of this user answered and took the request.
    bool askRunningToReopen();
    void listen();
    void accept();

    const QString m_supportFolder;
    const QString m_name;
    const PeerCheck m_peerCheck;
    std::shared_ptr<const Zovo::FolderLock> m_lock;
    QLocalServer m_server;
};
