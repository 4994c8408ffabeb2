#pragma once

#include <QObject>

// Tells the application when the library locks: the data password was cleared, because the last
// unlocked view was counted out or a lock button cleared it. Screens that act on the unlocked
// library (the keychain option, the change screen, the tray popover) close on locked().
//
// Invariant: locked() is emitted only once the password is empty, by every call here that leaves
// it empty; counting a view out that leaves another one unlocked emits nothing.
//
// Thread-safety: UI thread only; the counter calls it makes are short and never wait for work.
class LibraryLock : public QObject {
    Q_OBJECT

public:
    // The one object carrying the signal, made on first use.
    static LibraryLock* instance();

    // Counts one unlocked view out (PasscodeService::closeStatus); locked() when that cleared
    // the data password.
    static void closeStatus();
    // Clears the data password now, whatever the count, then locked().
    static void lock();
    // Whether some view is counted unlocked and the data password is set.
    static bool isUnlocked();

signals:
    void locked();

private:
    LibraryLock() = default;
};
