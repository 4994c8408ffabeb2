#pragma once

#include "Platform/Cipher.h"
#include "Platform/Export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Zovo {

// Text sealed by Cipher as it is stored: UTF-8, sealed, then Base64 (standard alphabet, padded,
// no line breaks). Opening is strict: anything else gives none, and so does Base64 that is not in
// its one canonical spelling. The UTF-8 copies made on the way are wiped.
// Thread-safety: static functions, safe from any thread.
class ZOVO_EXPORT SealedText {
public:
    SealedText() = delete;

    [[nodiscard]] static std::optional<QString> seal(const QString& text, const QString& password,
                                                     Cipher::KeyCache cache = Cipher::KeyCache::Use);
    [[nodiscard]] static std::optional<QString> open(const QString& data, const QString& password,
                                                     Cipher::KeyCache cache = Cipher::KeyCache::Use);

    // Opens many stored texts with one derivation per salt (see Cipher::decryptAll).
    static QList<std::optional<QString>> openAll(const QStringList& data, const QString& password);
    // Seals many texts with one look for the key (see Cipher::encryptAll); none when any of them
    // has no UTF-8 form or the key can't be had.
    static std::optional<QStringList> sealAll(const QStringList& texts, const QString& password);

    // The sealed bytes of a stored text; none for text that isn't strict, canonical Base64.
    static std::optional<QByteArray> fromBase64(const QString& data);
};

} // namespace Zovo
