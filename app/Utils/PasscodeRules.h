#pragma once

#include <QString>

// What a passcode screen accepts as a hint. A hint is counted in characters as the user sees
// them (grapheme clusters): an emoji built of several code points, a flag, a letter with
// combining accents each count as one.
// Thread-safety: pure functions, callable from any thread.
class PasscodeRules {
public:
    PasscodeRules() = delete;

    static constexpr int kMaxHintLength = 20;

    static int userPerceivedLength(const QString& text);
    static bool isHintTooLong(const QString& hint);
};
