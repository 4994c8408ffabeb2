#pragma once

#include "Platform/Export.h"

#include <QString>

#include <optional>

namespace Zovo {

// The user's defaults, over QSettings in the platform's native format, under the
// organization and application names derived from the bundle identifier.
// Keys are used as given; QSettings treats "/" in a key as a group separator.
// Thread-safety: safe from any thread; each call opens its own QSettings and one mutex guards the
// store's file.
class ZOVO_EXPORT UserDefaults {
public:
    UserDefaults() = delete;

    // Every change is written through at once; false when the store could not be written.

    // None when the key is absent or holds something other than text.
    [[nodiscard]] static std::optional<QString> string(const QString& key);
    [[nodiscard]] static bool setString(const QString& key, const QString& value);

    // False when absent. Text counts as true when it is "true" or "yes" (any case) or a
    // non-zero integer, as the INI form stores booleans as text.
    static bool boolValue(const QString& key);
    [[nodiscard]] static bool setBool(const QString& key, bool value);

    [[nodiscard]] static bool remove(const QString& key);
    // Reloads the store; false when it cannot be read or written.
    [[nodiscard]] static bool sync();

    // Points every later call at an INI file (tests must never touch the real user's
    // defaults); an empty path goes back to the native store.
    static void useFile(const QString& path);
};

} // namespace Zovo
