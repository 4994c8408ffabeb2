#pragma once

#include "Platform/PropertyList.h"

#include <QByteArray>
#include <QVariant>

#include <optional>

// What PropertyList's two readers and its writer share, and their ways in.
namespace Zovo::PropertyListCodec {

// Nested arrays and dictionaries, in both directions; libplist's writer and free recurse.
constexpr int maxDepth = 64;
// Plist dates count seconds from 2001-01-01T00:00:00Z.
constexpr qint64 referenceMSecs = 978307200000;

// Strict and bounded: none for anything malformed or without a Qt form.
[[nodiscard]] std::optional<QVariant> readBinary(const QByteArray& bytes);
[[nodiscard]] std::optional<QVariant> readXml(const QByteArray& bytes);
// None when the value holds a type that has no property-list form.
[[nodiscard]] std::optional<QByteArray> write(const QVariant& value, PropertyList::Format format);

} // namespace Zovo::PropertyListCodec
