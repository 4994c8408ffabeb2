#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QXmlStreamReader>

#include <optional>

namespace Zovo {

// Reads an XML property list: a well-formed document (Qt's stream reader) holding one <plist> with
// one value. Every scalar must read exactly as its type; anything else fails, entity declarations
// included.
class PropertyListXmlReader {
public:
    explicit PropertyListXmlReader(const QByteArray& bytes);

    // None for anything malformed.
    std::optional<QVariant> read();

private:
    bool nextElement();
    std::optional<QString> text();
    std::optional<QVariant> value(int depth);
    std::optional<QVariant> array(int depth);
    std::optional<QVariant> dictionary(int depth);

    QXmlStreamReader m_xml;
};

} // namespace Zovo
