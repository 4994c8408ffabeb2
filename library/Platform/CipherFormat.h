#pragma once

#include "Platform/Cipher.h"
#include "Platform/SecureMemory.h"

#include <QByteArray>
#include <QString>

#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The layout of what Cipher writes, and the key types its parts hand each other: shared by its
// key store, its texts and its file streams. Changing the layout makes earlier data unreadable.
namespace Zovo::CipherFormat {

// Format version 1. The key derivation's cost is fixed by the version, never read from the data,
// so a forged header can't make us spend unbounded time or memory.
constexpr unsigned long long kdfOpsLimit = 3;
constexpr std::size_t kdfMemLimit = std::size_t(64) << 20;

constexpr std::size_t keyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t saltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t nonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t tagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(keyBytes == 32 && saltBytes == 16 && nonceBytes == 24 && tagBytes == 16);
// A key salt: the derivation's salt, then as many bytes of its own.
static_assert(std::size_t(Cipher::keySaltSize) == 2 * saltBytes);
static_assert(std::size_t(Cipher::digestSize) >= crypto_generichash_BYTES_MIN
              && std::size_t(Cipher::digestSize) <= crypto_generichash_BYTES_MAX);

// Texts: version ‖ salt ‖ nonce ‖ ciphertext ‖ tag; everything before the ciphertext is bound as
// associated data. Kept short because encrypted names end up as file names. Version 2 seals under
// a text subkey; version 1 (still opened) sealed under the Argon2id key itself.
constexpr unsigned char legacyTextVersion = 1;
constexpr unsigned char textVersion = 2;
constexpr std::size_t versionBytes = 1;
constexpr std::size_t textSaltOffset = versionBytes;
constexpr std::size_t textNonceOffset = textSaltOffset + saltBytes;
constexpr std::size_t textHeaderBytes = textNonceOffset + nonceBytes;

// Files: a header bound as associated data of every chunk, then the STREAM construction: the
// plain stream (meta length as 4 bytes big-endian ‖ meta ‖ contents) cut into chunks of
// chunkBytes, each sealed under a per-file subkey with nonce = prefix ‖ counter ‖ last flag.
// Every chunk but the last is full and the last is always short (possibly empty), so a cut at a
// chunk boundary shows as a missing last chunk.
constexpr char fileMagic[4] = {'Z', 'O', 'V', 'F'};
constexpr unsigned char fileVersion = 1;
constexpr std::size_t fileValueBytes = 32;
constexpr std::size_t noncePrefixBytes = 16;
constexpr std::size_t fileVersionOffset = sizeof(fileMagic);
constexpr std::size_t saltOffset = fileVersionOffset + versionBytes;
constexpr std::size_t fileValueOffset = saltOffset + saltBytes;
constexpr std::size_t noncePrefixOffset = fileValueOffset + fileValueBytes;
constexpr std::size_t fileHeaderBytes = noncePrefixOffset + noncePrefixBytes;
static_assert(fileHeaderBytes == 69);

// A chunk's nonce after the prefix: its counter, then whether it is the last chunk.
constexpr std::size_t nonceCounterBytes = 7;
constexpr std::size_t nonceLastFlagBytes = 1;
static_assert(noncePrefixBytes + nonceCounterBytes + nonceLastFlagBytes == nonceBytes);

constexpr std::int64_t chunkBytes = std::int64_t(1) << 20;
constexpr std::int64_t sealedChunkBytes = chunkBytes + std::int64_t(tagBytes);
constexpr std::size_t metaLengthBytes = 4;
constexpr std::size_t maxMetaBytes = 64 * 1024;
static_assert(metaLengthBytes + maxMetaBytes < std::size_t(chunkBytes), "meta must fit in the first chunk");

using Salt = std::array<unsigned char, saltBytes>;

inline Salt saltOf(const unsigned char* bytes)
{
    Salt salt;
    std::memcpy(salt.data(), bytes, saltBytes);
    return salt;
}

// Key bytes in locked memory, wiped when they go.
// Thread-safety: one object per thread.
struct Key : SecureMemory::Key {
    static_assert(size == keyBytes);
};

// The password's UTF-8 bytes, wiped when they go.
// Thread-safety: one object per thread.
struct PasswordBytes {
    QByteArray utf8;
    explicit PasswordBytes(const QString& password) : utf8(password.toUtf8()) {}
    PasswordBytes(const PasswordBytes&) = delete;
    PasswordBytes& operator=(const PasswordBytes&) = delete;
    ~PasswordBytes()
    {
        if (!utf8.isEmpty())
            sodium_memzero(utf8.data(), std::size_t(utf8.size()));
    }
};

} // namespace Zovo::CipherFormat
