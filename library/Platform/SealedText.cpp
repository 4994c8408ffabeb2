/*
 * Carries text into and out of Cipher's sealed bytes. Sealing goes from QString to UTF-8, through
 * Cipher, to Base64; opening goes back through fromBase64 and decodeWiping. The batch forms fail
 * differently: sealAll gives all or nothing, while openAll gives a separate result for each text.
 */
#include "Platform/SealedText.h"

#include "Platform/SecureMemory.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

namespace Zovo {

std::optional<QString> SealedText::seal(const QString& text, const QString& password, Cipher::KeyCache cache)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray plain = encoder.encode(text);
    // An unpaired surrogate has no UTF-8 form and would otherwise be sealed as a replacement
    // character. Stateless makes one at the very end count as an error too, rather than wait for
    // more input.
    const bool encoded = !encoder.hasError();
    const std::optional<QByteArray> sealed = encoded ? Cipher::encrypt(plain, password, cache) : std::nullopt;
    // The text may be a secret (a kept data password): its bytes don't outlive the sealing.
    SecureMemory::wipe(plain);
    if (!sealed)
        return std::nullopt;
    return QString::fromLatin1(sealed->toBase64());
}

std::optional<QStringList> SealedText::sealAll(const QStringList& texts, const QString& password)
{
    QList<QByteArray> plain;
    plain.reserve(texts.size());
    // One text that can't be encoded turns this false for the whole batch and encryptAll is not
    // called, but the copies are still wiped below.
    bool encoded = true;
    for (const QString& text : texts) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        plain.append(encoder.encode(text));
        encoded = encoded && !encoder.hasError();
    }
    const std::optional<QList<QByteArray>> sealed = encoded ? Cipher::encryptAll(plain, password) : std::nullopt;
    for (QByteArray& one : plain)
        SecureMemory::wipe(one);
    if (!sealed)
        return std::nullopt;
    QStringList stored;
    stored.reserve(sealed->size());
    for (const QByteArray& one : *sealed)
        stored.append(QString::fromLatin1(one.toBase64()));
    return stored;
}

namespace {

// Takes the bytes by reference because wipe zeroes only a buffer that nothing else shares; a
// by-value copy would share the caller's.
[[nodiscard]] std::optional<QString> decodeWiping(std::optional<QByteArray>& plain)
{
    if (!plain)
        return std::nullopt;
    // A leading U+FEFF was part of the text that was sealed: keep it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(*plain);
    SecureMemory::wipe(*plain);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> SealedText::open(const QString& data, const QString& password, Cipher::KeyCache cache)
{
    const std::optional<QByteArray> sealed = fromBase64(data);
    if (!sealed)
        return std::nullopt;
    std::optional<QByteArray> plain = Cipher::decrypt(*sealed, password, cache);
    return decodeWiping(plain);
}

QList<std::optional<QString>> SealedText::openAll(const QStringList& data, const QString& password)
{
    QList<QByteArray> sealed;
    sealed.reserve(data.size());
    // Text that isn't valid Base64 becomes an empty entry instead of being skipped, so sealed[i]
    // still belongs to data[i].
    for (const QString& text : data)
        sealed.append(fromBase64(text).value_or(QByteArray()));
    QList<std::optional<QByteArray>> plain = Cipher::decryptAll(sealed, password);
    QList<std::optional<QString>> texts;
    texts.reserve(plain.size());
    for (std::optional<QByteArray>& one : plain)
        texts.append(decodeWiping(one));
    return texts;
}

std::optional<QByteArray> SealedText::fromBase64(const QString& data)
{
    // Strict: padded to whole quanta, standard alphabet only, no white space.
    if (data.size() % 4 != 0)
        return std::nullopt;
    for (const QChar c : data) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const QByteArray text = data.toLatin1();
    // Decoding alone would accept both "QQ==" and "QR==" as the byte 0x41. Encoding that byte
    // again gives "QQ==", so the comparison below refuses the second. Empty text passes and gives
    // an empty array, not none.
    QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(text,
                                                                          QByteArray::AbortOnBase64DecodingErrors);
    // Canonical only: padding bits that are not zero would let one sealed text have several spellings.
    if (!decoded || decoded.decoded.toBase64() != text)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace Zovo
