#pragma once

#include <QObject>

// How many long operations (hide, restore, removal, label deletion) are running. Quit, a user's
// window close, lock and every new action refuse while it is above zero. It is a count, not a
// flag: an operation that ends early must not clear the state of one still moving files, and
// list reloads, which only show the progress indicator, never take part.
//
// Invariants: the count changes only on the UI thread and is never negative; each raise() is
// matched by exactly one lowering, made by the Token it returned (on release() or destruction,
// whichever comes first). Nothing resets the count.
//
// Thread-safety: raise() and refuse() on the UI thread only. isBusy() and count() may be called
// from any thread. A Token may be released or destroyed on any thread; away from the UI thread
// its lowering is posted there. Signals are emitted on the UI thread.
class BusyCount : public QObject {
    Q_OBJECT

public:
    // One running operation. Move-only; a callback that must be copyable carries it in a
    // std::shared_ptr, so the operation's last finish drops the last reference.
    class Token {
    public:
        Token() = default; // holds nothing
        ~Token();
        Token(Token&& other) noexcept;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;

        bool holds() const { return m_holds; }
        // Lowers the count now; afterwards the token holds nothing.
        void release();

    private:
        friend class BusyCount;
        explicit Token(bool holds) : m_holds(holds) {}

        bool m_holds = false;
    };

    // The one object carrying the signals, made on first use; it lives on the UI thread.
    static BusyCount* instance();

    // Counts one more operation; call before its work is dispatched.
    [[nodiscard]] static Token raise();
    static bool isBusy();
    static int count();

    // Says that an action was just refused because work is running, so the window showing the
    // count can say so too (a desktop notice is lost where no notification server runs).
    static void refuse();
    // While operations run: refuse(), the "Working" desktop notice, and true; else false. For
    // actions that are refused while busy.
    static bool refuseIfBusy();

signals:
    void countChanged(int count);
    // Only when the count leaves or returns to zero.
    void busyChanged(bool busy);
    void refused();

private:
    BusyCount();
    static void lower();
    void step(int delta);
};
