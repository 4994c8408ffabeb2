#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// Keeps to one the processes that work on a library. The first one listens on a local socket
// named after the library's folder, in the user's private runtime folder; a later start finds it
// listening, asks it to show its window again and leaves. A socket left by a process that died
// is told apart by trying to connect to it first (nobody answers), and only then replaced.
// The whole decision runs under a lock file, so two starts at once can't both become the one.
// Thread-safety: UI thread only.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        Primary,   // this process is the one; reopenRequested() reports later starts
        Secondary, // another process is the one and has been asked to reopen
        Failed,    // neither could be established: the caller must not touch the library
    };

    // name: a socket path, or a bare name that Qt places in the temporary folder.
    explicit SingleInstance(QString name, QObject* parent = nullptr);

    Role start();
    const QString& name() const { return m_name; }

    // The socket path for the library in supportFolder: in the user's runtime folder, named
    // after the bundle identifier and a digest of the folder's path, so a second library of the
    // same user (another data folder) runs its own process.
    static QString nameFor(const QString& supportFolder);

signals:
    void reopenRequested();

private:
    bool askRunningToReopen();
    void accept();

    const QString m_name;
    QLocalServer m_server;
};
