/*
 * Seals and opens texts with XChaCha20-Poly1305 and makes keyed digests, all under keys that
 * KeyStore gives for a password and a salt. A sealed text carries its version, salt and nonce in a
 * header, so opening it takes only the text and the password. A key salt has two parts: the first
 * belongs to the password's key, the second goes into the digest subkeys. Its verifier is a known
 * text sealed under that key, which must open before digests are made. The methods that take a
 * password give no result for an empty one.
 */
#include "Platform/Cipher.h"

#include "Platform/CipherFormat.h"
#include "Platform/KeyStore.h"

#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace Zovo {

using namespace CipherFormat;

namespace {

constexpr char textKeyContext[] = "zovo text key v2";
// What a library's verifier seals; only its opening matters.
constexpr char verifierText[] = "zovo library verifier";

// The key that seals texts of the current version: a subkey, so the Argon2id key itself never
// meets the cipher.
bool deriveTextKey(const Key& key, Key& textKey)
{
    // The size includes the context's terminating zero. Leaving it out would give another subkey,
    // and texts already sealed would no longer open.
    return crypto_generichash(textKey.bytes(), keyBytes, reinterpret_cast<const unsigned char*>(textKeyContext),
                              sizeof textKeyContext, key.bytes(), keyBytes)
        == 0;
}

// Opens a sealed text with the key of its salt (the master key); false on any damage. `plain`
// receives the plaintext, sized to fit.
bool openText(const QByteArray& sealed, const Key& key, QByteArray& plain)
{
    // The text must have passed isSealedText(): the header is read here without a check, and the
    // size computed for the plaintext would be negative for anything shorter.
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    const Key* aeadKey = &key;
    Key textKey;
    // A text of the legacy version skips this step and is opened with the master key itself.
    if (in[0] == textVersion) {
        if (!deriveTextKey(key, textKey))
            return false;
        aeadKey = &textKey;
    }
    plain.resize(sealed.size() - qsizetype(textHeaderBytes + tagBytes));
    unsigned long long length = 0;
    // The header is passed as additional data, so a changed version, salt or nonce byte makes
    // opening fail just as changed ciphertext does. The buffer has been resized by then, so its
    // content counts only when this returns true.
    return crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr,
                                                      in + textHeaderBytes,
                                                      static_cast<unsigned long long>(sealed.size()) - textHeaderBytes,
                                                      in, textHeaderBytes, in + textNonceOffset, aeadKey->bytes())
        == 0;
}

// Seals a text under the text key of `salt`, as the current version, with the nonce given.
[[nodiscard]] QByteArray sealTextWith(const QByteArray& plain, const Salt& salt, const Key& textKey,
                                      const unsigned char* nonce)
{
    // Header, then ciphertext as long as the plaintext, then the tag. An empty text gives just
    // header and tag, the shortest that isSealedText() accepts.
    QByteArray sealed(qsizetype(textHeaderBytes + tagBytes) + plain.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    // The header must be complete before the encryption call, which authenticates it and reads the
    // nonce from it.
    out[0] = textVersion;
    std::memcpy(out + textSaltOffset, salt.data(), saltBytes);
    std::memcpy(out + textNonceOffset, nonce, nonceBytes);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + textHeaderBytes, &length,
                                               reinterpret_cast<const unsigned char*>(plain.constData()),
                                               static_cast<unsigned long long>(plain.size()), out, textHeaderBytes,
                                               nullptr, out + textNonceOffset, textKey.bytes());
    return sealed;
}

// Seals a text under the key of `salt` (the master key), as the current version.
std::optional<QByteArray> sealText(const QByteArray& plain, const Salt& salt, const Key& key)
{
    Key textKey;
    if (!deriveTextKey(key, textKey))
        return std::nullopt;
    // XChaCha20 nonces are 24 bytes, long enough to be drawn at random with no record of those
    // used before.
    unsigned char nonce[nonceBytes];
    randombytes_buf(nonce, nonceBytes);
    return sealTextWith(plain, salt, textKey, nonce);
}

bool isSealedText(const QByteArray& sealed)
{
    // The size is tested first, so an empty array is not indexed.
    return sealed.size() >= qsizetype(textHeaderBytes + tagBytes)
        && (sealed[0] == char(textVersion) || sealed[0] == char(legacyTextVersion));
}

// Needs a text that isSealedText() has accepted, since the salt is read without a length check.
Salt textSalt(const QByteArray& sealed)
{
    return saltOf(reinterpret_cast<const unsigned char*>(sealed.constData()) + textSaltOffset);
}

// A digest subkey: the context and the key salt's own bytes hashed under the key, as file subkeys
// hash a context of their own and a random value.
bool deriveDigestKey(const Key& key, QByteArrayView context, const unsigned char* own, Key& digestKey)
{
    crypto_generichash_state state;
    const bool ok = crypto_generichash_init(&state, key.bytes(), keyBytes, keyBytes) == 0
        && crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(context.data()),
                                     static_cast<unsigned long long>(context.size()))
            == 0
        && crypto_generichash_update(&state, own, saltBytes) == 0
        && crypto_generichash_final(&state, digestKey.bytes(), keyBytes) == 0;
    // The state was set up from the key, so it is wiped whether or not the hashing succeeded.
    sodium_memzero(&state, sizeof state);
    return ok;
}

// The key of a key salt, once its verifier has opened with it.
bool verifiedKey(const PasswordBytes& password, const QByteArray& keySalt, const QByteArray& verifier, Key& key)
{
    // The salt in the verifier's header must equal the first part of the key salt; a verifier made
    // for another salt is turned away before KeyStore is asked for a key.
    if (keySalt.size() != Cipher::keySaltSize || !isSealedText(verifier)
        || std::memcmp(verifier.constData() + textSaltOffset, keySalt.constData(), saltBytes) != 0)
        return false;
    const Salt salt = saltOf(reinterpret_cast<const unsigned char*>(keySalt.constData()));
    QByteArray plain;
    const bool opened = KeyStore::instance().forDecryption(
        password, salt, Cipher::KeyCache::Use, key, [&](const Key& candidate) {
            // Opening alone isn't enough: other texts can be sealed under the same salt and key,
            // and only the expected content marks a verifier.
            return openText(verifier, candidate, plain) && plain == QByteArray(verifierText);
        });
    return opened;
}

} // namespace

std::optional<QByteArray> Cipher::encrypt(const QByteArray& plain, const QString& password, KeyCache cache)
{
    if (password.isEmpty() || !KeyStore::sodiumReady())
        return std::nullopt;
    const PasswordBytes pw(password);
    Salt salt;
    Key key;
    // Salt and key come as a pair. The salt goes into the header, from which decrypt() reads it to
    // ask for the same key.
    if (!KeyStore::instance().forEncryption(pw, cache, salt, key))
        return std::nullopt;
    return sealText(plain, salt, key);
}

std::optional<QByteArray> Cipher::decrypt(const QByteArray& sealed, const QString& password, KeyCache cache)
{
    // Data that can't be a sealed text is refused here, before a key is asked for.
    if (password.isEmpty() || !isSealedText(sealed) || !KeyStore::sodiumReady())
        return std::nullopt;
    const PasswordBytes pw(password);
    Key key;
    QByteArray plain;
    // The check that tests a candidate key also leaves the plaintext in `plain`, so no second
    // opening is needed.
    if (!KeyStore::instance().forDecryption(pw, textSalt(sealed), cache, key,
                                            [&](const Key& candidate) { return openText(sealed, candidate, plain); }))
        return std::nullopt;
    return plain;
}

QList<std::optional<QByteArray>> Cipher::decryptAll(const QList<QByteArray>& sealed, const QString& password)
{
    // Results line up with the input by index; an entry that isn't a sealed text, or doesn't open,
    // stays none.
    QList<std::optional<QByteArray>> opened(sealed.size());
    if (password.isEmpty() || !KeyStore::sodiumReady())
        return opened;
    // Grouped so that KeyStore is asked once per salt, not once per text: salts A, B, A give the
    // groups {0, 2} and {1}, and two requests.
    std::map<Salt, std::vector<qsizetype>> bySalt;
    for (qsizetype i = 0; i < sealed.size(); ++i) {
        if (isSealedText(sealed[i]))
            bySalt[textSalt(sealed[i])].push_back(i);
    }
    const PasswordBytes pw(password);
    for (const auto& group : bySalt) {
        const std::vector<qsizetype>& indices = group.second;
        Key key;
        // What opened is in `opened`; the rest stay none.
        (void)KeyStore::instance().forDecryption(pw, group.first, KeyCache::Use, key, [&](const Key& candidate) {
            // One text that opens is enough to accept the key, so a damaged text doesn't spoil the
            // others of its group.
            bool any = false;
            for (const qsizetype i : indices) {
                QByteArray plain;
                if (openText(sealed[i], candidate, plain)) {
                    opened[i] = std::move(plain);
                    any = true;
                }
            }
            return any;
        });
    }
    return opened;
}

std::optional<QList<QByteArray>> Cipher::encryptAll(const QList<QByteArray>& plain, const QString& password)
{
    if (password.isEmpty() || !KeyStore::sodiumReady())
        return std::nullopt;
    const PasswordBytes pw(password);
    Salt salt;
    Key key;
    Key textKey;
    // One salt and one text key serve the whole batch, so decryptAll() later finds these texts in
    // a single group.
    if (!KeyStore::instance().forEncryption(pw, KeyCache::Use, salt, key) || !deriveTextKey(key, textKey))
        return std::nullopt;
    // Every nonce drawn at once: one call for the system's random bytes, not one per text.
    std::vector<unsigned char> nonces(std::size_t(plain.size()) * nonceBytes);
    if (!nonces.empty()) // an empty vector's data() may be null, which the call must not get
        randombytes_buf(nonces.data(), nonces.size());
    QList<QByteArray> sealed;
    sealed.reserve(plain.size());
    // Each text takes its own slice of the nonces, since two texts under one key must not share a
    // nonce.
    for (qsizetype i = 0; i < plain.size(); ++i)
        sealed.append(sealTextWith(plain[i], salt, textKey, nonces.data() + std::size_t(i) * nonceBytes));
    return sealed;
}

std::optional<Cipher::KeySalt> Cipher::newKeySalt(const QString& password)
{
    if (password.isEmpty() || !KeyStore::sodiumReady())
        return std::nullopt;
    const PasswordBytes pw(password);
    Salt salt;
    Key key;
    if (!KeyStore::instance().forEncryption(pw, KeyCache::Use, salt, key))
        return std::nullopt;
    KeySalt made;
    made.salt = QByteArray(keySaltSize, Qt::Uninitialized);
    std::memcpy(made.salt.data(), salt.data(), saltBytes);
    // The second part is fresh on each call, so two key salts that got the same first part from
    // KeyStore still lead to different digest keys.
    randombytes_buf(made.salt.data() + saltBytes, saltBytes);
    // Sealed under the first part only, which thereby lands in the verifier's header, where
    // verifiedKey() compares it.
    const std::optional<QByteArray> verifier = sealText(QByteArray(verifierText), salt, key);
    if (!verifier)
        return std::nullopt;
    made.verifier = *verifier;
    return made;
}

std::optional<QByteArray> Cipher::sealVerifier(const QString& password, const QByteArray& keySalt)
{
    if (password.isEmpty() || keySalt.size() != keySaltSize || !KeyStore::sodiumReady())
        return std::nullopt;
    const PasswordBytes pw(password);
    const Salt salt = saltOf(reinterpret_cast<const unsigned char*>(keySalt.constData()));
    Key key;
    // No check is passed, as there is no verifier yet to test the key on. The caller has to test
    // the password first, as KeyedDigests::sealVerifier() does by opening the rows' origin paths;
    // a verifier sealed under a wrong password would accept that one from then on.
    if (!KeyStore::instance().forDecryption(pw, salt, KeyCache::Use, key, {}))
        return std::nullopt;
    return sealText(QByteArray(verifierText), salt, key);
}

bool Cipher::verify(const QString& password, const QByteArray& keySalt, const QByteArray& verifier)
{
    if (password.isEmpty() || !KeyStore::sodiumReady())
        return false;
    const PasswordBytes pw(password);
    Key key;
    // False also stands for a damaged verifier or one made for another salt, so it doesn't prove
    // the password wrong.
    return verifiedKey(pw, keySalt, verifier, key);
}

std::optional<QList<QByteArray>> Cipher::digests(const QList<QByteArray>& texts, const QString& password,
                                                 const QByteArray& keySalt, const QByteArray& verifier,
                                                 QByteArrayView context)
{
    if (password.isEmpty() || !KeyStore::sodiumReady())
        return std::nullopt;
    // Declared outside the block so that it outlives the password bytes and the master key, which
    // are gone before the first text is hashed.
    Key digestKey;
    {
        const PasswordBytes pw(password);
        Key key;
        // Without the verifier's check a mistyped password would still yield digests, and they
        // would match nothing stored under the right one.
        if (!verifiedKey(pw, keySalt, verifier, key)
            || !deriveDigestKey(key, context, reinterpret_cast<const unsigned char*>(keySalt.constData()) + saltBytes,
                                digestKey))
            return std::nullopt;
    }
    QList<QByteArray> result;
    result.reserve(texts.size());
    // No nonce or other random value enters here: the same text under the same key salt, password
    // and context gives the same digest each time, which is what lets stored digests be compared.
    for (const QByteArray& text : texts) {
        QByteArray digest(digestSize, Qt::Uninitialized);
        crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), std::size_t(digestSize),
                           reinterpret_cast<const unsigned char*>(text.constData()),
                           static_cast<unsigned long long>(text.size()), digestKey.bytes(), keyBytes);
        result.append(std::move(digest));
    }
    return result;
}

void Cipher::clearKeyCache()
{
    KeyStore::instance().clear();
}

std::uint64_t Cipher::derivationCount()
{
    return KeyStore::derivationCount();
}

} // namespace Zovo
