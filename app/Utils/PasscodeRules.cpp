#include "Utils/PasscodeRules.h"

#include <QTextBoundaryFinder>

int PasscodeRules::userPerceivedLength(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

bool PasscodeRules::isHintTooLong(const QString& hint)
{
    return userPerceivedLength(hint) > kMaxHintLength;
}
