#pragma once

#include "TestBudget.h"

#include <QByteArray>
#include <QtGlobal>

// Included by widget tests above QTEST_MAIN: runs before main(), so the application object
// that QTEST_MAIN creates draws offscreen and no test needs or disturbs a display. It brings the
// budget every wait takes.
namespace OffscreenTest {
inline const bool platformChosen = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();
} // namespace OffscreenTest
