// HideService::decryptString (strict Base64 → decrypt → UTF-8) on hostile text. The first byte
// picks a mode:
//   0  spliced: the input is UTF-8 text that follows the first 24 Base64 characters of a text
//      sealed under the cached salt (version, salt and one nonce byte), so mutations reach the
//      Base64, AEAD and UTF-8 checks instead of costing a key derivation.
//   1  raw: the input as UTF-8 text (another salt costs a key derivation: see FuzzSupport::keyed).
//   2  round trip: the input as UTF-16; encryptString refuses exactly the texts that are not
//      valid UTF-16, and decryptString gives every other one back unchanged.
//   3  sealed bytes: the input is sealed as it is, so the UTF-8 check sees any plaintext;
//      decryptString gives exactly the valid UTF-8 back.
#include "FuzzSupport.h"

#include "Platform/Cipher.h"
#include "Service/HideService.h"

using Zovo::Cipher;
using Zovo::HideService;
using namespace FuzzSupport;

namespace {

enum Mode : char { Spliced, Raw, RoundTrip, SealedBytes, Modes };

constexpr qsizetype prefixLength = 24; // 18 bytes: version, salt, first nonce byte

const QString& prefix()
{
    static const QString text = anchor.toBase64().left(prefixLength);
    return text;
}

QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QList<QByteArray> seeds()
{
    QList<QByteArray> seeds;
    const QStringList texts = {QString(), QStringLiteral("Documents"), QStringLiteral("Ünïcödé ✓ 𝄞"),
                               QString(100, QLatin1Char('z'))};
    for (const QString& text : texts) {
        const QString sealed = *HideService::encryptString(text, password);
        seeds << char(Spliced) + sealed.mid(prefixLength).toUtf8() << char(Raw) + sealed.toUtf8()
              << char(RoundTrip) + utf16(text);
    }
    seeds << char(RoundTrip) + utf16(QString(QChar(0xD800))) // a lone surrogate
          << char(SealedBytes) + QStringLiteral("ü").toUtf8() << char(SealedBytes) + QByteArray("\xC3(\xFF");
    return seeds;
}

void roundTrip(const QString& text)
{
    const std::optional<QString> sealed = HideService::encryptString(text, password);
    require(sealed.has_value() == text.isValidUtf16(), "encryptString judged the text wrongly");
    if (sealed)
        require(HideService::decryptString(*sealed, password) == text, "decryptString changed the text");
}

// Whether `bytes` are well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool isUtf8(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = [&](qsizetype at) { return at < bytes.size() ? quint8(bytes[at]) : 0u; };
        const unsigned lead = byte(i);
        qsizetype length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (byte(i + 1) < low || byte(i + 1) > high)
            return false;
        for (qsizetype k = 2; k < length; ++k) {
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

void sealedBytes(const QByteArray& plain)
{
    const std::optional<QByteArray> sealed = Cipher::encrypt(plain, password);
    require(sealed.has_value(), "encrypt failed");
    const std::optional<QString> text = HideService::decryptString(QString::fromLatin1(sealed->toBase64()), password);
    require(text.has_value() == isUtf8(plain), "decryptString judged the UTF-8 wrongly");
    if (text)
        require(text->toUtf8() == plain, "decryptString changed the text");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    start(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input = bytes(data + 1, size - 1);
    switch (data[0] % Modes) {
    case Spliced:
        (void)HideService::decryptString(prefix() + QString::fromUtf8(input), password);
        break;
    case Raw: {
        const QString text = QString::fromUtf8(input);
        return keyed(!cheapToOpenText(text), input, [&] { (void)HideService::decryptString(text, password); });
    }
    case RoundTrip:
        roundTrip(QString(reinterpret_cast<const QChar*>(input.constData()), input.size() / 2));
        break;
    case SealedBytes:
        sealedBytes(input);
        break;
    }
    return 0;
}
