#pragma once

#include <QString>

#include <memory>

namespace Zovo {
class HideTable;
}

// What the library window and the tray panel say in place of a list when the library's table
// can't be used (its state isn't Working): what is wrong, as the table tells it, that nothing was
// changed, where the data folder is and what to do. Such a library is never shown as an empty
// one, and every action that would write to it (hiding, restoring, taking items off the list, a
// label's change) is refused with this text before any work starts.
// Thread-safety: messageOf() may be called from any thread; text() and refuse() on the UI thread.
class ListProblem {
public:
    ListProblem() = delete;

    // The table's own message (HideTable::stateMessage): empty while it works or there is none.
    static QString messageOf(const Zovo::HideTable* table);
    // The whole text for such a message, in the current language; empty for an empty message.
    static QString text(const QString& message);
    // While the table can't be used: its text as an alert, and true; else false.
    static bool refuse(const std::shared_ptr<Zovo::HideTable>& table);
};
