#include "Platform/SealedText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

namespace Zovo {

std::optional<QString> SealedText::seal(const QString& text, const QString& password, Cipher::KeyCache cache)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QByteArray plain = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    const std::optional<QByteArray> sealed = Cipher::encrypt(plain, password, cache);
    if (!sealed)
        return std::nullopt;
    return QString::fromLatin1(sealed->toBase64());
}

std::optional<QString> SealedText::open(const QString& data, const QString& password, Cipher::KeyCache cache)
{
    const std::optional<QByteArray> sealed = fromBase64(data);
    if (!sealed)
        return std::nullopt;
    const std::optional<QByteArray> plain = Cipher::decrypt(*sealed, password, cache);
    if (!plain)
        return std::nullopt;
    // A leading U+FEFF was part of the text that was sealed: keep it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(*plain);
    if (decoder.hasError())
        return std::nullopt;
    return text;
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
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace Zovo
