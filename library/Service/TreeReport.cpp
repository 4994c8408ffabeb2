/*
 * Turns a head key and a list of items left behind into one text, a line for each item, and parses
 * such a text back. message() escapes each path so that a line break in a name can't split its
 * line; read() undoes this and refuses the whole text at the first line that doesn't fit. Both go
 * through key(), so the reason keys must stay distinct and hold no tab or line break.
 */
#include "Service/TreeReport.h"

#include "Service/MessageKey.h"

#include <algorithm>
#include <array>

namespace Zovo {

namespace {

// read() finds a reason by trying these in turn, so one left out here could still be written but
// would make read() refuse the text.
constexpr std::array reasons{TreeReport::Reason::Changed, TreeReport::Reason::Linked, TreeReport::Reason::Unreadable,
                             TreeReport::Reason::TooDeep};

QString escaped(const QString& path)
{
    QString text;
    text.reserve(path.size());
    for (const QChar c : path) {
        if (c == QLatin1Char('\\'))
            text += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            text += QLatin1String("\\n");
        else
            text += c;
    }
    return text;
}

// Each backslash consumes the character after it, so an escaped backslash followed by "n" stays a
// backslash and an "n". A backslash at the end, or before another character, gives none.
std::optional<QString> unescaped(QStringView text)
{
    QString path;
    path.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            path += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        if (text[i] == QLatin1Char('\\'))
            path += QLatin1Char('\\');
        else if (text[i] == QLatin1Char('n'))
            path += QLatin1Char('\n');
        else
            return std::nullopt;
    }
    return path;
}

} // namespace

const QString& TreeReport::key(Reason reason)
{
    switch (reason) {
    case Reason::Changed:
        return MessageKey::stayedChanged;
    case Reason::Linked:
        return MessageKey::stayedLinked;
    case Reason::Unreadable:
        return MessageKey::stayedUnreadable;
    case Reason::TooDeep:
        break;
    }
    return MessageKey::stayedTooDeep;
}

QString TreeReport::message(const QString& head, const QString& root, const QList<Entry>& entries)
{
    const QString prefix = root + QLatin1Char('/');
    QString text = head;
    for (const Entry& entry : entries) {
        // The prefix ends in a slash: under "/a/b", "/a/b/c" becomes "c" while "/a/bc" stays
        // whole.
        const QString below = entry.path.startsWith(prefix) ? entry.path.mid(prefix.size()) : entry.path;
        text += QLatin1Char('\n') + key(entry.reason) + QLatin1Char('\t') + escaped(below);
    }
    return text;
}

std::optional<TreeReport::Report> TreeReport::read(const QString& message)
{
    const QList<QStringView> lines = QStringView(message).split(QLatin1Char('\n'));
    if (lines.size() < 2
        || (lines.front() != MessageKey::treeHiddenInPart && lines.front() != MessageKey::treeNotHidden))
        return std::nullopt;
    Report report{lines.front().toString(), {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The first tab ends the key; later ones belong to the path, since escaped() leaves tabs
        // alone.
        const qsizetype tab = lines[i].indexOf(QLatin1Char('\t'));
        if (tab < 0)
            return std::nullopt;
        const QStringView name = lines[i].first(tab);
        const auto reason = std::find_if(reasons.begin(), reasons.end(), [&](Reason r) { return key(r) == name; });
        const std::optional<QString> path = unescaped(lines[i].sliced(tab + 1));
        if (reason == reasons.end() || !path)
            return std::nullopt;
        report.entries.append({*reason, *path});
    }
    return report;
}

} // namespace Zovo
