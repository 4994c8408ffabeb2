/*
 * Measures hint text in grapheme clusters; a hint of exactly 20 still passes.
 */
#include "Utils/PasscodeRules.h"

#include "Utils/Graphemes.h"

int PasscodeRules::userPerceivedLength(const QString& text)
{
    return Graphemes::count(text);
}

bool PasscodeRules::isHintTooLong(const QString& hint)
{
    return userPerceivedLength(hint) > kMaxHintLength;
}
