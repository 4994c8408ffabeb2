#pragma once

#include <QLoggingCategory>

// The application's own messages. Debug lines are off unless QT_LOGGING_RULES turns on
// "tolvex.app.debug"; they never carry a passcode, a hint or the data password.
Q_DECLARE_LOGGING_CATEGORY(lcTolvex)
