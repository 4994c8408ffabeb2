#pragma once

#include <QTest>
#include <QtGlobal>

// Every wait of the widget tests takes its budget from here. A budget is what the slowest machine
// the suite runs on may take, not what the step should take: a wait ends as soon as its condition
// holds, so a generous budget costs nothing on a fast machine. TOLVEX_TIMEOUT_SCALE (a whole
// number, set by the build for every test) scales them all on a slower one.
namespace TestBudget {

inline int scaled(int ms)
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("TOLVEX_TIMEOUT_SCALE", &ok);
    return ok && scale > 1 ? ms * scale : ms;
}

// What the screen or a worker answers, a passcode's key derivation included.
inline int step()
{
    return scaled(30000);
}

// Files hidden, restored or listed; a passcode change.
inline int work()
{
    return scaled(120000);
}

} // namespace TestBudget

// Qt's own QTRY_ waits give up after 5 s, which a key derivation on a loaded machine outlasts.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, TestBudget::step())
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, TestBudget::step())
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, TestBudget::step())
