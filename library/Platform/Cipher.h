#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace Zovo {

// Password-based encryption: Argon2id for keys, XChaCha20-Poly1305 for data, and the STREAM
// construction over the same AEAD for file contents (constant memory, chunks sealed in parallel).
// Decryption fails on a wrong password and on any damage, and never hands out partial plaintext.
class Cipher {
public:
    Cipher() = delete;

    // Whether a derived key may be kept in (and taken from) the process-wide key cache.
    // Checks of typed passcodes use NoCache, so wrong guesses neither fill the cache nor skip the KDF.
    enum class KeyCache { Use, NoCache };

    // None for an empty password.
    static std::optional<QByteArray> encrypt(const QByteArray& plain, const QString& password,
                                             KeyCache cache = KeyCache::Use);
    static std::optional<QByteArray> decrypt(const QByteArray& sealed, const QString& password,
                                             KeyCache cache = KeyCache::Use);

    enum class Status {
        Ok,
        EmptyPassword,
        BadInput,     // wrong password, damaged, truncated, extended or reordered stream
        ReadFailed,   // error holds errno (ENOMEM when the key could not be derived)
        WriteFailed,  // error holds errno
        Cancelled,    // the progress callback asked to stop
    };
    struct StreamResult {
        Status status = Status::Ok;
        int error = 0;
        QByteArray meta; // decryptFile: the metadata sealed with the stream
        bool ok() const { return status == Status::Ok; }
    };
    // Told the number of plaintext bytes processed so far; returning false cancels.
    using Progress = std::function<bool(std::int64_t processed)>;

    // Streams between open file descriptors, from their current offsets, in constant memory.
    // `meta` (at most 64 KiB) is sealed ahead of the contents and handed back by decryptFile.
    // decryptFile writes only authenticated plaintext; callers still discard the output
    // on failure, since earlier chunks may have been written before the damage was found.
    static StreamResult encryptFile(int inFd, int outFd, const QString& password,
                                    const QByteArray& meta = {}, const Progress& progress = {});
    static StreamResult decryptFile(int inFd, int outFd, const QString& password,
                                    const Progress& progress = {});

    // Path forms: the output is written under a temporary name beside `outPath`, synced and
    // renamed into place without replacing anything; on failure nothing is left at `outPath`.
    static StreamResult encryptFile(const QString& inPath, const QString& outPath, const QString& password,
                                    const QByteArray& meta = {}, const Progress& progress = {});
    static StreamResult decryptFile(const QString& inPath, const QString& outPath, const QString& password,
                                    const Progress& progress = {});

    static constexpr qsizetype keySaltSize = 32;
    static constexpr qsizetype digestSize = 16;

    // A salt for a key that stays with stored data (a library's digest key), keySaltSize bytes:
    // the key derivation's salt that new encryptions under the password use now (drawn at random
    // when the cache holds none), so one derivation serves both, followed by random bytes of its
    // own, so that no two such salts give the same key. The derived key is cached. None for an
    // empty password or when the key can't be derived.
    static std::optional<QByteArray> newKeySalt(const QString& password);

    // Keyed BLAKE2b digests, digestSize bytes each, of the texts, under a subkey of the cached key
    // that the password and keySalt's derivation salt give, named by `context` and keySalt's own
    // bytes: another context, salt or password gives unrelated digests, and no digest key is a key
    // that encrypts. None for an empty password, a keySalt that is not keySaltSize bytes long, or
    // a key that can't be derived.
    static std::optional<QList<QByteArray>> digests(const QList<QByteArray>& texts, const QString& password,
                                                   const QByteArray& keySalt, QByteArrayView context);

    // Wipes every cached key (called whenever the data password is cleared).
    static void clearKeyCache();
    // Number of key derivations run so far in this process (for tests and benchmarks).
    static std::uint64_t derivationCount();
};

} // namespace Zovo
