#pragma once

#include "Platform/Export.h"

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
//
// The Argon2id key of a (password, salt) is never used to encrypt: texts, each file and each
// digest use subkeys of their own made from it. Derived keys are kept in locked memory only, in a
// cache that takes a key once it has opened something or when encryption drew its salt, so wrong
// passwords and forged salts never enter it, and new encryptions reuse only such salts.
// Thread-safety: every member may be called from any thread; the key cache takes a lock.
class ZOVO_EXPORT Cipher {
public:
    Cipher() = delete;

    // Whether a derived key may be kept in (and taken from) the process-wide key cache.
    // Checks of typed passcodes use NoCache, so wrong guesses neither fill the cache nor skip the KDF.
    enum class KeyCache { Use, NoCache };

    // None for an empty password.
    [[nodiscard]] static std::optional<QByteArray> encrypt(const QByteArray& plain, const QString& password,
                                                           KeyCache cache = KeyCache::Use);
    [[nodiscard]] static std::optional<QByteArray> decrypt(const QByteArray& sealed, const QString& password,
                                                           KeyCache cache = KeyCache::Use);
    // Opens many texts at once: those under one salt share one derivation, also when none of them
    // opens (a wrong password), where one by one each would derive again.
    static QList<std::optional<QByteArray>> decryptAll(const QList<QByteArray>& sealed, const QString& password);
    // Seals many texts at once, as encrypt() seals each (a nonce of its own for every one), with
    // one look in the key cache for all; none for an empty password or a key that can't be had.
    static std::optional<QList<QByteArray>> encryptAll(const QList<QByteArray>& plain, const QString& password);

    enum class Status {
        Ok,
        EmptyPassword,
        BadInput,    // wrong password, damaged, truncated, extended or reordered stream
        ReadFailed,  // error holds errno (ENOMEM when the key could not be derived)
        WriteFailed, // error holds errno
        Cancelled,   // the progress callback asked to stop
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
    // Into a regular file written at its end, it leaves whole blocks of zeros as holes
    // (SparseOutput).
    [[nodiscard]] static StreamResult encryptFile(int inFd, int outFd, const QString& password,
                                                  const QByteArray& meta = {}, const Progress& progress = {});
    [[nodiscard]] static StreamResult decryptFile(int inFd, int outFd, const QString& password,
                                                  const Progress& progress = {});

    // Path forms: the output is written under a temporary name beside `outPath`, synced and
    // renamed into place without replacing anything; on failure nothing is left at `outPath`.
    [[nodiscard]] static StreamResult encryptFile(const QString& inPath, const QString& outPath,
                                                  const QString& password, const QByteArray& meta = {},
                                                  const Progress& progress = {});
    [[nodiscard]] static StreamResult decryptFile(const QString& inPath, const QString& outPath,
                                                  const QString& password, const Progress& progress = {});

    // What the sealed meta of a file holds, read without decrypting the contents: the header and
    // the first chunk only. The input is read by position, so its offset stays where it was.
    [[nodiscard]] static StreamResult decryptMeta(int inFd, const QString& password);

    static constexpr qsizetype keySaltSize = 32;
    static constexpr qsizetype digestSize = 16;

    // A salt for a key that stays with stored data (a library's digest key) and its verifier.
    // The salt is keySaltSize bytes: the key derivation's salt that new encryptions under the
    // password use now (drawn at random when the cache holds none), so one derivation serves
    // both, followed by random bytes of its own, so that no two such salts give the same key. The
    // verifier is a short text sealed under the password and that derivation salt: only the
    // password opens it, which tells a right password from a wrong one before any key of the
    // salt is kept. None for an empty password or when the key can't be derived.
    struct KeySalt {
        QByteArray salt;
        QByteArray verifier;
    };
    [[nodiscard]] static std::optional<KeySalt> newKeySalt(const QString& password);
    // A verifier for a key salt made before verifiers were kept; the caller has made sure that
    // the password is the right one. The key is not kept.
    [[nodiscard]] static std::optional<QByteArray> sealVerifier(const QString& password, const QByteArray& keySalt);
    // Whether the verifier opens under the password and the key salt's derivation salt; its key
    // is kept only then.
    [[nodiscard]] static bool verify(const QString& password, const QByteArray& keySalt, const QByteArray& verifier);

    // Keyed BLAKE2b digests, digestSize bytes each, of the texts, under a subkey of the key that
    // the password and keySalt's derivation salt give, named by `context` and keySalt's own bytes:
    // another context, salt or password gives unrelated digests, and no digest key is a key that
    // encrypts. None for an empty password, a keySalt that is not keySaltSize bytes long, a
    // verifier that the password doesn't open (a wrong password), or a key that can't be derived.
    [[nodiscard]] static std::optional<QList<QByteArray>> digests(const QList<QByteArray>& texts,
                                                                  const QString& password, const QByteArray& keySalt,
                                                                  const QByteArray& verifier, QByteArrayView context);

    // Wipes every cached key (called whenever the data password is cleared).
    static void clearKeyCache();
    // Number of key derivations run so far in this process (for tests and benchmarks).
    static std::uint64_t derivationCount();
};

} // namespace Zovo
