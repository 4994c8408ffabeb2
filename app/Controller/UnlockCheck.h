#pragma once

#include <QString>

// What a typed passcode unlocks, for every screen that unlocks the library: whether it is the
// stored passcode, and the data password it opens, which is the one the store keeps since the
// first passcode change, else the passcode itself. A store whose kept data password won't open
// with a passcode that is right is refused: unlocking with the passcode instead would list
// nothing and encrypt new items under a second key.
// Thread-safety: check() runs two key derivations; call it on a worker. It keeps no state.
class UnlockCheck {
public:
    enum class Outcome { Wrong, DataPasswordUnreadable, Unlocked };
    struct Result {
        Outcome outcome = Outcome::Wrong;
        QString dataPassword; // set only when Unlocked
    };

    UnlockCheck() = delete;

    static Result check(const QString& passcode);
};
