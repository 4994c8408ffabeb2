#pragma once

#include "Platform/Cipher.h"
#include "Platform/CipherFormat.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace Zovo {

// Keys derived from (password, salt), in locked memory, found by a keyed hash of the password;
// the password itself is never kept. A key enters only once it opened something or when
// encryption drew its salt, so neither a wrong password nor a forged salt ever does, and every
// salt that new encryptions reuse is one that an encryption under the password made.
// The one instance is Cipher's process-wide key cache.
// Thread-safety: safe from any thread; m_deriveMutex serializes derivations and is taken before
// m_mutex, which guards the cache.
class KeyStore {
public:
    using Salt = CipherFormat::Salt;
    using Key = CipherFormat::Key;
    using PasswordBytes = CipherFormat::PasswordBytes;

    // A key that opened something, or whose salt encryption drew: the only keys the cache takes.
    // `opens` tries the key on what is to be opened.
    using Opens = std::function<bool(const Key&)>;

    static KeyStore& instance();
    ~KeyStore() { clear(); }
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    // Whether libsodium is set up; the first call also keeps the process from dumping core,
    // before any secret is handled.
    static bool sodiumReady();

    // A salt already cached for the password and its key, else a new salt and a fresh key.
    [[nodiscard]] bool forEncryption(const PasswordBytes& password, Cipher::KeyCache use, Salt& salt, Key& key);

    // The salt's key, tried with `opens`: cached once it opened. Without `opens` a derived key is
    // not cached here; the caller remembers it once it has opened something.
    // `pending` (without `opens`) receives what remember() needs when the key was derived.
    [[nodiscard]] bool forDecryption(const PasswordBytes& password, const Salt& salt, Cipher::KeyCache use, Key& key,
                                     const Opens& opens, std::optional<std::uint64_t>* pending = nullptr);

    // For a key from forDecryption without `opens`, once it has opened something.
    void remember(const PasswordBytes& password, const Salt& salt, const Key& key, std::uint64_t generation)
    {
        insert(password, salt, key, generation);
    }

    void clear();

    // Number of key derivations run so far in this process.
    static std::uint64_t derivationCount();

private:
    static constexpr std::size_t capacity = 64;
    static constexpr std::size_t passwordTagBytes = 32;
    struct Entry {
        unsigned char tag[passwordTagBytes];
        unsigned char salt[CipherFormat::saltBytes];
        unsigned char key[CipherFormat::keyBytes];
    };
    struct Secret {
        unsigned char hashKey[crypto_generichash_KEYBYTES];
        Entry entries[capacity];
    };
    struct Slot {
        bool used = false;
        std::uint64_t inserted = 0;
        std::uint64_t lastUse = 0;
    };

    KeyStore() = default;

    [[nodiscard]] static bool derive(const PasswordBytes& password, const Salt& salt, Key& key);
    [[nodiscard]] bool tagOf(const PasswordBytes& password, unsigned char* tag);
    [[nodiscard]] bool find(const PasswordBytes& password, const Salt* wanted, Salt& salt, Key& key,
                            std::uint64_t& generation);
    void insert(const PasswordBytes& password, const Salt& salt, const Key& key, std::uint64_t generation);

    std::mutex m_mutex;       // guards everything below
    std::mutex m_deriveMutex; // held while deriving; taken before m_mutex, never inside it
    Secret* m_secret = nullptr;
    std::array<Slot, capacity> m_slots{};
    std::uint64_t m_clock = 0;
    std::uint64_t m_generation = 0;
};

} // namespace Zovo
