#pragma once

#include <QString>

// Counts and cuts texts in characters as the user sees them (grapheme clusters): a letter with
// its combining marks, a flag, an emoji sequence joined by zero-width joiners and a character
// written as a surrogate pair each count as one, and no cut ever splits one.
// Thread-safety: pure functions, callable from any thread.
class Graphemes {
public:
    Graphemes() = delete;

    static int count(const QString& text);
    // The longest start of text made of whole characters that fits in `units` UTF-16 code units.
    static QString leftWithinUnits(const QString& text, qsizetype units);
    // The first and the last `characters` characters (the whole text when it has fewer).
    static QString left(const QString& text, int characters);
    static QString right(const QString& text, int characters);
};
