#pragma once

#include "Platform/SecretText.h"

#include <QString>

#include <functional>

class PasscodeWork;

// What a typed passcode unlocks, for every screen that unlocks the library: whether it is the
// stored passcode, and the data password it opens, which is the one the store keeps since the
// first passcode change, else the passcode itself (PasscodeService::unlock, which falls back on
// the store's previous copy). A store that can't be read, or whose kept data password won't open
// with a passcode that is right, is damaged; and a data password that the library
// (SupportFolder::table) doesn't take is refused: unlocking with it would list nothing and
// encrypt new items under a second key. The passcode and the data password are held as SecretText
// from the field to the result, so every copy made on the way is wiped once it is done with.
// Thread-safety: check() runs a few key derivations and may run on any thread; confirm() belongs
// to the UI thread. Neither keeps state.
class UnlockCheck {
public:
    enum class Outcome {
        Empty,
        Wrong,
        StoreDamaged,           // "Passcode store damaged"
        DataPasswordUnreadable, // the library doesn't take it: "Data password unreadable"
        Unlocked,
    };
    struct Result {
        Outcome outcome = Outcome::Wrong;
        Zovo::SecretText dataPassword; // set only when Unlocked
    };
    using Done = std::function<void(const Result& result)>;

    UnlockCheck() = delete;

    static Result check(const QString& passcode);
    // A screen's confirm: checks the passcode on a worker while work shows it running, then
    // calls done on the UI thread, unless work is gone by then. Nothing while work runs already;
    // an empty passcode is answered at once (Empty), without a check.
    static void confirm(PasscodeWork* work, const Zovo::SecretText& passcode, Done done);
};
