/*
 * Serves encryption and decryption with Argon2id keys, keeping earlier results in one locked block
 * so that a repeated password costs a lookup instead of a derivation. A request that may use the
 * cache calls find(), on a miss takes m_deriveMutex and calls find() again, then derives, and
 * hands the key to insert() once it qualifies. find() also reports m_generation, which insert()
 * compares with the current value, so a clear() in between keeps the key out. Secrets sit in
 * m_secret, with their bookkeeping in m_slots under the same index.
 */
#include "Platform/KeyStore.h"

#include <atomic>

namespace Zovo {

using namespace CipherFormat;

namespace {

std::atomic<std::uint64_t> derivations{0};

} // namespace

KeyStore& KeyStore::instance()
{
    static KeyStore store;
    return store;
}

bool KeyStore::sodiumReady()
{
    static const bool ready = [] {
        SecureMemory::protectProcess();
        // sodium_init() returns 1 when the library was set up before, so only a negative result is
        // a failure. The static keeps the outcome: a failure is not retried.
        return sodium_init() >= 0;
    }();
    return ready;
}

std::uint64_t KeyStore::derivationCount()
{
    return derivations.load(std::memory_order_relaxed);
}

bool KeyStore::derive(const PasswordBytes& password, const Salt& salt, Key& key)
{
    derivations.fetch_add(1, std::memory_order_relaxed);
    // The length is passed along, so a password with a NUL inside counts in full. A nonzero
    // result, such as too little memory for Argon2id, becomes false, and `key` must then not be
    // used.
    return crypto_pwhash(key.bytes(), keyBytes, password.utf8.constData(),
                         static_cast<unsigned long long>(password.utf8.size()), salt.data(), kdfOpsLimit, kdfMemLimit,
                         crypto_pwhash_ALG_ARGON2ID13)
        == 0;
}

bool KeyStore::forEncryption(const PasswordBytes& password, Cipher::KeyCache use, Salt& salt, Key& key)
{
    if (use == Cipher::KeyCache::NoCache) {
        randombytes_buf(salt.data(), salt.size());
        std::lock_guard deriving(m_deriveMutex);
        return derive(password, salt, key);
    }
    std::uint64_t generation = 0;
    if (find(password, nullptr, salt, key, generation))
        return true;
    // One derivation at a time: a second caller with the same password finds the first one's key,
    // and parallel derivations would each take 64 MiB.
    std::lock_guard deriving(m_deriveMutex);
    // This lookup also refreshes `generation`: a clear() that ran while this caller waited for the
    // mutex doesn't bar the new key from the cache, but one during derive() does.
    if (find(password, nullptr, salt, key, generation))
        return true;
    randombytes_buf(salt.data(), salt.size());
    if (!derive(password, salt, key))
        return false;
    insert(password, salt, key, generation);
    return true;
}

bool KeyStore::forDecryption(const PasswordBytes& password, const Salt& salt, Cipher::KeyCache use, Key& key,
                             const Opens& opens, std::optional<std::uint64_t>* pending)
{
    if (use == Cipher::KeyCache::NoCache) {
        std::lock_guard deriving(m_deriveMutex);
        return derive(password, salt, key) && (!opens || opens(key));
    }
    Salt found = salt;
    std::uint64_t generation = 0;
    // When a cached key fails `opens`, deriving again would be pointless: the same password and
    // salt give the same key.
    if (find(password, &salt, found, key, generation))
        return !opens || opens(key);
    // Held while the new key is tried, so that a second caller with the same salt finds it.
    std::lock_guard deriving(m_deriveMutex);
    if (find(password, &salt, found, key, generation))
        return !opens || opens(key);
    if (!derive(password, salt, key))
        return false;
    // Nothing has proved this key yet, so it leaves uncached. `pending` is written on this path
    // alone; a cache hit leaves it as it was.
    if (!opens) {
        if (pending)
            *pending = generation;
        return true;
    }
    if (!opens(key))
        return false;
    insert(password, salt, key, generation);
    return true;
}

void KeyStore::clear()
{
    std::lock_guard lock(m_mutex);
    ++m_generation;
    if (m_secret) {
        SecureMemory::release(m_secret, sizeof(Secret));
        m_secret = nullptr;
    }
    // Must go together with m_secret: a slot still marked used would point into the next, unfilled
    // block.
    m_slots = {};
}

// Under m_mutex. Creates the locked area on first use (again after clear()).
bool KeyStore::tagOf(const PasswordBytes& password, unsigned char* tag)
{
    if (!m_secret) {
        m_secret = static_cast<Secret*>(SecureMemory::allocate(sizeof(Secret)));
        // find() then reports a miss and insert() does nothing, so keys are still derived, just
        // not cached.
        if (!m_secret)
            return false;
        // Tags can be compared only within the life of this hash key, which clear() ends.
        randombytes_buf(m_secret->hashKey, sizeof m_secret->hashKey);
    }
    crypto_generichash(tag, passwordTagBytes, reinterpret_cast<const unsigned char*>(password.utf8.constData()),
                       static_cast<unsigned long long>(password.utf8.size()), m_secret->hashKey,
                       sizeof m_secret->hashKey);
    return true;
}

// With `wanted`, the key of that salt; without, the oldest salt cached for the password, so that
// new encryptions settle on one salt.
bool KeyStore::find(const PasswordBytes& password, const Salt* wanted, Salt& salt, Key& key, std::uint64_t& generation)
{
    std::lock_guard lock(m_mutex);
    generation = m_generation;
    unsigned char tag[passwordTagBytes];
    if (!tagOf(password, tag))
        return false;
    std::size_t best = capacity;
    for (std::size_t i = 0; i < capacity; ++i) {
        const Entry& entry = m_secret->entries[i];
        if (!m_slots[i].used || sodium_memcmp(entry.tag, tag, passwordTagBytes) != 0)
            continue;
        if (wanted && std::memcmp(entry.salt, wanted->data(), saltBytes) != 0)
            continue;
        // With two salts inserted at clock 3 and 9, the one from 3 wins, however recently the
        // other was used.
        if (best == capacity || m_slots[i].inserted < m_slots[best].inserted)
            best = i;
    }
    sodium_memzero(tag, sizeof tag);
    if (best == capacity)
        return false;
    m_slots[best].lastUse = ++m_clock;
    std::memcpy(salt.data(), m_secret->entries[best].salt, saltBytes);
    std::memcpy(key.bytes(), m_secret->entries[best].key, keyBytes);
    return true;
}

// Skipped when the cache was cleared since `generation`: a key derived across a clear stays
// out; and when the salt is cached already (a key remembered twice).
void KeyStore::insert(const PasswordBytes& password, const Salt& salt, const Key& key, std::uint64_t generation)
{
    std::lock_guard lock(m_mutex);
    if (generation != m_generation)
        return;
    unsigned char tag[passwordTagBytes];
    if (!tagOf(password, tag))
        return;
    std::size_t slot = capacity;
    for (std::size_t i = 0; i < capacity; ++i) {
        const Entry& entry = m_secret->entries[i];
        if (m_slots[i].used && sodium_memcmp(entry.tag, tag, passwordTagBytes) == 0
            && std::memcmp(entry.salt, salt.data(), saltBytes) == 0) {
            sodium_memzero(tag, sizeof tag);
            return;
        }
    }
    // Takes the first free slot, else the one used longest ago: with lastUse 12, 5 and 9 in a full
    // cache, the entry with 5 is overwritten.
    for (std::size_t i = 0; i < capacity; ++i) {
        if (!m_slots[i].used) {
            slot = i;
            break;
        }
        if (slot == capacity || m_slots[i].lastUse < m_slots[slot].lastUse)
            slot = i;
    }
    Entry& entry = m_secret->entries[slot];
    std::memcpy(entry.tag, tag, passwordTagBytes);
    std::memcpy(entry.salt, salt.data(), saltBytes);
    std::memcpy(entry.key, key.bytes(), keyBytes);
    sodium_memzero(tag, sizeof tag);
    // Braced initializers run left to right, so both fields get the raised clock: from 7, both
    // become 8.
    m_slots[slot] = {true, ++m_clock, m_clock};
}

} // namespace Zovo
