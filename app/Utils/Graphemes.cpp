/*
 * Walks grapheme boundaries with QTextBoundaryFinder, whose positions are UTF-16 offsets, and
 * counts the steps or cuts the text where the walk stops.
 */
#include "Utils/Graphemes.h"

#include <QTextBoundaryFinder>

#include <algorithm>

int Graphemes::count(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Past the end the finder returns -1, which ends the loop; an empty text counts 0.
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

QString Graphemes::leftWithinUnits(const QString& text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    if (units <= 0)
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(units);
    // With "a" followed by a surrogate pair and 2 units, position 2 is inside the pair, so the cut
    // moves back to 1 and leaves "a".
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    return text.left(std::max<qsizetype>(0, graphemes.position()));
}

QString Graphemes::left(const QString& text, int characters)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (int i = 0; i < characters && graphemes.position() < text.size(); ++i)
        graphemes.toNextBoundary();
    return text.left(std::max<qsizetype>(0, graphemes.position()));
}

QString Graphemes::right(const QString& text, int characters)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // Walks backwards from the end; with zero characters it stays there and the result is empty.
    graphemes.toEnd();
    for (int i = 0; i < characters && graphemes.position() > 0; ++i)
        graphemes.toPreviousBoundary();
    return text.mid(std::max<qsizetype>(0, graphemes.position()));
}
