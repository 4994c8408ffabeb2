#pragma once

#include "Platform/Export.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Zovo {

// Read-only resources of the application bundle ("Setting.plist", "HideInfo.plist",
// "HideKind.plist", ...). They are compiled into the program as Qt resources under ":/";
// tests point the root at a folder instead.
// Thread-safety: safe from any thread; one mutex guards the root.
class ZOVO_EXPORT Bundle {
public:
    Bundle() = delete;

    static QString root();
    // ":/" goes back to the compiled-in resources.
    static void setRoot(const QString& root);

    // Path of the named resource file; none when the bundle has no such file, or when the
    // name is empty, absolute or climbs out of the root with "..".
    [[nodiscard]] static std::optional<QString> path(const QString& name);
    [[nodiscard]] static std::optional<QByteArray> read(const QString& name);
};

} // namespace Zovo
