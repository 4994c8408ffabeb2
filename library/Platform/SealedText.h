#pragma once

#include "Platform/Cipher.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Zovo {

// Text sealed by Cipher as it is stored: UTF-8, sealed, then Base64 (standard alphabet, padded,
// no line breaks). Opening is strict: anything else gives none.
class SealedText {
public:
    SealedText() = delete;

    static std::optional<QString> seal(const QString& text, const QString& password,
                                       Cipher::KeyCache cache = Cipher::KeyCache::Use);
    static std::optional<QString> open(const QString& data, const QString& password,
                                       Cipher::KeyCache cache = Cipher::KeyCache::Use);

    // The sealed bytes of a stored text; none for text that isn't strict Base64.
    static std::optional<QByteArray> fromBase64(const QString& data);
};

} // namespace Zovo
