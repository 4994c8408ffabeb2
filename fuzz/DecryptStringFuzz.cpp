// HideService::decryptString (strict Base64 → decrypt → UTF-8) on hostile text. The first byte
// picks a mode:
//   0  spliced: the input is UTF-8 text that follows the first 24 Base64 characters of a text
//      sealed under the cached salt (version, salt and one nonce byte), so mutations reach the
//      Base64, AEAD and UTF-8 checks instead of costing a key derivation.
//   1  raw: the input as UTF-8 text (another salt: see FuzzSupport::cheapToOpenText).
//   2  round trip: the input as UTF-16; encryptString refuses exactly the texts that are not
//      valid UTF-16, and decryptString gives every other one back unchanged.
#include "FuzzSupport.h"

#include "Service/HideService.h"

using Zovo::HideService;
using namespace FuzzSupport;

namespace {

enum Mode : char { Spliced, Raw, RoundTrip, Modes };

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
    seeds << char(RoundTrip) + utf16(QString(QChar(0xD800))); // a lone surrogate
    return seeds;
}

void roundTrip(const QString& text)
{
    const std::optional<QString> sealed = HideService::encryptString(text, password);
    require(sealed.has_value() == text.isValidUtf16(), "encryptString judged the text wrongly");
    if (sealed)
        require(HideService::decryptString(*sealed, password) == text, "decryptString changed the text");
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
        if (!cheapToOpenText(text))
            return -1;
        (void)HideService::decryptString(text, password);
        break;
    }
    case RoundTrip:
        roundTrip(QString(reinterpret_cast<const QChar*>(input.constData()), input.size() / 2));
        break;
    }
    return 0;
}
