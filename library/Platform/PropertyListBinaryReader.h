#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace Zovo {

// Reads a binary property list ("bplist00", objects, offset table, 32-byte trailer). Every
// offset, length and reference is checked against the object area before it is used, and what
// shared references expand to is bounded. The bytes must outlive the reader.
class PropertyListBinaryReader {
public:
    explicit PropertyListBinaryReader(const QByteArray& bytes);

    // None for anything malformed, and for types with no Qt form (UIDs, sets, null).
    std::optional<QVariant> read();

private:
    quint64 uintAt(quint64 offset, unsigned width) const;
    quint64 room(quint64 offset) const;
    bool elements(quint64 offset, unsigned info, quint64 unit, quint64* start, quint64* count) const;
    bool spend(quint64 bytes);
    quint64 offsetOf(quint64 index);
    std::optional<QString> string(quint64 offset);
    std::optional<QVariant> object(quint64 index, int depth);

    const uchar* m_data;
    const quint64 m_size;
    unsigned m_offsetWidth = 0;
    unsigned m_refWidth = 0;
    quint64 m_objectCount = 0;
    quint64 m_tableOffset = 0;
    quint64 m_objectsRead = 0;
    quint64 m_expandedBytes = 0;
};

} // namespace Zovo
