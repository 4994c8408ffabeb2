/*
 * Defines the category, passing messages from info level upward by default.
 */
#include "Utils/AppLog.h"

Q_LOGGING_CATEGORY(lcTolvex, "tolvex.app", QtInfoMsg)
