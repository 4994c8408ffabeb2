#pragma once

#include "Platform/PropertyList.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace Zovo {

// Writes property lists through libplist: Qt values → libplist nodes → libplist's writer.
// Refuses what the format or libplist 2.2 can't carry faithfully rather than write something else.
class PropertyListWriter {
public:
    explicit PropertyListWriter(PropertyList::Format format) : m_xml(format == PropertyList::Format::Xml) {}

    // None when the value holds a type that has no property-list form.
    std::optional<QByteArray> write(const QVariant& value) const;

private:
    struct NodeFree {
        void operator()(void* node) const;
    };
    using Node = std::unique_ptr<void, NodeFree>;

    Node node(const QVariant& value, int depth) const;
    std::optional<QByteArray> utf8(const QString& text) const;
    Node date(const QDateTime& date) const;
    Node array(const QVariantList& list, int depth) const;
    Node dictionary(const QVariantMap& map, int depth) const;

    const bool m_xml;
};

} // namespace Zovo
