// Cipher::decrypt on hostile input. The first byte picks a mode:
//   0  spliced: the input is a sealed text with the salt cut out; the harness puts the cached
//      salt back, so every mutation reaches the version and length checks and the AEAD.
//   1  raw: the input as it is (another salt costs a key derivation: see FuzzSupport::keyed).
//   2  round trip: the input is plaintext; it must come back whole, and a changed, cut or
//      extended sealed text must be refused.
#include "FuzzSupport.h"

#include "Platform/Cipher.h"

using Zovo::Cipher;
using namespace FuzzSupport;

namespace {

enum Mode : char { Spliced, Raw, RoundTrip, Modes };

QByteArray spliced(const QByteArray& sealed)
{
    return sealed.left(saltOffset) + sealed.mid(saltOffset + saltBytes);
}

QList<QByteArray> seeds()
{
    QList<QByteArray> seeds;
    for (const QByteArray& plain : {QByteArray(), QByteArray("a"), QByteArray(200, 'x'), QByteArray("Documents")}) {
        const QByteArray sealed = *Cipher::encrypt(plain, password);
        seeds << char(Spliced) + spliced(sealed) << char(Raw) + sealed << char(RoundTrip) + plain;
    }
    return seeds;
}

void roundTrip(const QByteArray& plain)
{
    const std::optional<QByteArray> sealed = Cipher::encrypt(plain, password);
    require(sealed.has_value(), "encrypt failed");
    require(Cipher::decrypt(*sealed, password) == plain, "decrypt did not give the plaintext back");

    // One changed bit anywhere but the salt (another salt costs a key derivation; the salt is
    // bound like the rest of the header), chosen by the input.
    const qsizetype positions = sealed->size() - saltBytes;
    qsizetype at = plain.isEmpty() ? 0 : qsizetype(quint8(plain[0]) * 131 + plain.size()) % positions;
    if (at >= saltOffset)
        at += saltBytes;
    QByteArray changed = *sealed;
    changed[at] = char(changed[at] ^ (1 << (plain.size() % 8)));
    require(!Cipher::decrypt(changed, password), "a changed sealed text opened");
    require(!Cipher::decrypt(sealed->chopped(1), password), "a cut sealed text opened");
    require(!Cipher::decrypt(*sealed + '\0', password), "an extended sealed text opened");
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
    case Spliced: {
        const QByteArray sealed = input.left(saltOffset) + salt() + input.mid(saltOffset);
        (void)Cipher::decrypt(sealed, password);
        break;
    }
    case Raw:
        return keyed(!cheapToOpen(input), input, [&] { (void)Cipher::decrypt(input, password); });
    case RoundTrip:
        roundTrip(input);
        break;
    }
    return 0;
}
