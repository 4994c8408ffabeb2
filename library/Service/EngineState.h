#pragma once

#include "Platform/Export.h"

#include <QString>
#include <QUrl>

namespace Zovo {

// What the application hands the engine: where the library folder and the label list live, and
// the data password while unlocked. The application reaches them through HideService.
// Thread-safety: safe from any thread; each value takes its own lock, and readers get copies.
class ZOVO_EXPORT EngineState {
public:
    // Set once by the application at start-up, before any other library call.
    static void setHidePath(const QUrl& url);
    static QUrl hidePath();
    static void setHideLabelPath(const QUrl& url);
    static QUrl hideLabelPath();

    // The data password; "" while locked. Replacing it wipes the old one's buffer; clearing it
    // also wipes every cached key. password() gives a copy of its own.
    static void setPassword(const QString& password);
    static QString password();

    EngineState() = delete;
};

} // namespace Zovo
