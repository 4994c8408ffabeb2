#pragma once

#include <QtGlobal>

// What the property-list readers and the writer agree on.
namespace Zovo::PropertyListFormat {

// Nested arrays and dictionaries, in both directions; libplist's writer and free recurse.
constexpr int maxDepth = 64;
// Plist dates count seconds from 2001-01-01T00:00:00Z.
constexpr qint64 referenceMSecs = 978307200000;

} // namespace Zovo::PropertyListFormat
