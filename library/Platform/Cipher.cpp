#include "Platform/Cipher.h"

#include "Platform/File.h"
#include "Platform/FileSystem.h"
#include "Platform/SecureMemory.h"
#include "Platform/TempFile.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Zovo {

namespace {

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
constexpr std::size_t textHeaderBytes = 1 + saltBytes + nonceBytes;

// Files: a header bound as associated data of every chunk, then the STREAM construction: the
// plain stream (meta length as 4 bytes big-endian ‖ meta ‖ contents) cut into chunks of
// chunkBytes, each sealed under a per-file subkey with nonce = prefix ‖ 7-byte counter ‖ last flag.
// Every chunk but the last is full and the last is always short (possibly empty), so a cut at a
// chunk boundary shows as a missing last chunk.
constexpr char fileMagic[4] = {'Z', 'O', 'V', 'F'};
constexpr unsigned char fileVersion = 1;
constexpr std::size_t fileValueBytes = 32;
constexpr std::size_t noncePrefixBytes = 16;
constexpr std::size_t fileHeaderBytes = sizeof(fileMagic) + 1 + saltBytes + fileValueBytes + noncePrefixBytes;
constexpr std::size_t saltOffset = sizeof(fileMagic) + 1;
constexpr std::size_t fileValueOffset = saltOffset + saltBytes;
constexpr std::size_t noncePrefixOffset = fileValueOffset + fileValueBytes;
constexpr std::int64_t chunkBytes = std::int64_t(1) << 20;
constexpr std::int64_t sealedChunkBytes = chunkBytes + std::int64_t(tagBytes);
constexpr std::size_t metaLengthBytes = 4;
constexpr std::size_t maxMetaBytes = 64 * 1024;
static_assert(metaLengthBytes + maxMetaBytes < std::size_t(chunkBytes), "meta must fit in the first chunk");
constexpr char subkeyContext[] = "zovo file subkey v1";
constexpr char textKeyContext[] = "zovo text key v2";
// What a library's verifier seals; only its opening matters.
constexpr char verifierText[] = "zovo library verifier";

bool sodiumReady()
{
    static const bool ready = [] {
        SecureMemory::protectProcess();
        return sodium_init() >= 0;
    }();
    return ready;
}

using Salt = std::array<unsigned char, saltBytes>;

// Key bytes in locked memory, wiped when they go.
struct Key : SecureMemory::Key {
    static_assert(size == keyBytes);
    unsigned char* bytes() const { return SecureMemory::Key::bytes(); }
};

// The password's UTF-8 bytes, wiped when they go.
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

std::atomic<std::uint64_t> derivations{0};

bool deriveKey(const PasswordBytes& password, const Salt& salt, Key& key)
{
    derivations.fetch_add(1, std::memory_order_relaxed);
    return crypto_pwhash(key.bytes(), keyBytes, password.utf8.constData(),
                         static_cast<unsigned long long>(password.utf8.size()), salt.data(), kdfOpsLimit, kdfMemLimit,
                         crypto_pwhash_ALG_ARGON2ID13)
        == 0;
}

// A key that opened something, or whose salt encryption drew: the only keys the cache takes.
// `opens` tries the key on what is to be opened.
using Opens = std::function<bool(const Key&)>;

// Keys derived from (password, salt), in locked memory, found by a keyed hash of the password;
// the password itself is never kept. A key enters only once it opened something or when
// encryption drew its salt, so neither a wrong password nor a forged salt ever does, and every
// salt that new encryptions reuse is one that an encryption under the password made.
class KeyStore {
public:
    static KeyStore& instance()
    {
        static KeyStore store;
        return store;
    }

    ~KeyStore() { clear(); }

    // A salt already cached for the password and its key, else a new salt and a fresh key.
    bool forEncryption(const PasswordBytes& password, Cipher::KeyCache use, Salt& salt, Key& key)
    {
        if (use == Cipher::KeyCache::NoCache) {
            randombytes_buf(salt.data(), salt.size());
            std::lock_guard deriving(m_deriveMutex);
            return deriveKey(password, salt, key);
        }
        std::uint64_t generation = 0;
        if (find(password, nullptr, salt, key, generation))
            return true;
        // One derivation at a time: a second caller with the same password finds the first one's key,
        // and parallel derivations would each take 64 MiB.
        std::lock_guard deriving(m_deriveMutex);
        if (find(password, nullptr, salt, key, generation))
            return true;
        randombytes_buf(salt.data(), salt.size());
        if (!deriveKey(password, salt, key))
            return false;
        insert(password, salt, key, generation);
        return true;
    }

    // The salt's key, tried with `opens`: cached once it opened. Without `opens` a derived key is
    // not cached here; the caller remembers it once it has opened something.
    // `pending` (without `opens`) receives what remember() needs when the key was derived.
    bool forDecryption(const PasswordBytes& password, const Salt& salt, Cipher::KeyCache use, Key& key,
                       const Opens& opens, std::optional<std::uint64_t>* pending = nullptr)
    {
        if (use == Cipher::KeyCache::NoCache) {
            std::lock_guard deriving(m_deriveMutex);
            return deriveKey(password, salt, key) && (!opens || opens(key));
        }
        Salt found = salt;
        std::uint64_t generation = 0;
        if (find(password, &salt, found, key, generation))
            return !opens || opens(key);
        // Held while the new key is tried, so that a second caller with the same salt finds it.
        std::lock_guard deriving(m_deriveMutex);
        if (find(password, &salt, found, key, generation))
            return !opens || opens(key);
        if (!deriveKey(password, salt, key))
            return false;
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

    // For a key from forDecryption without `opens`, once it has opened something.
    void remember(const PasswordBytes& password, const Salt& salt, const Key& key, std::uint64_t generation)
    {
        insert(password, salt, key, generation);
    }

    void clear()
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        if (m_secret) {
            SecureMemory::release(m_secret, sizeof(Secret));
            m_secret = nullptr;
        }
        m_slots = {};
    }

private:
    static constexpr std::size_t capacity = 64;
    static constexpr std::size_t passwordTagBytes = 32;
    struct Entry {
        unsigned char tag[passwordTagBytes];
        unsigned char salt[saltBytes];
        unsigned char key[keyBytes];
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

    // Under m_mutex. Creates the locked area on first use (again after clear()).
    bool tagOf(const PasswordBytes& password, unsigned char* tag)
    {
        if (!m_secret) {
            m_secret = static_cast<Secret*>(SecureMemory::allocate(sizeof(Secret)));
            if (!m_secret)
                return false;
            randombytes_buf(m_secret->hashKey, sizeof m_secret->hashKey);
        }
        crypto_generichash(tag, passwordTagBytes, reinterpret_cast<const unsigned char*>(password.utf8.constData()),
                           static_cast<unsigned long long>(password.utf8.size()), m_secret->hashKey,
                           sizeof m_secret->hashKey);
        return true;
    }

    // With `wanted`, the key of that salt; without, the oldest salt cached for the password, so that
    // new encryptions settle on one salt.
    bool find(const PasswordBytes& password, const Salt* wanted, Salt& salt, Key& key, std::uint64_t& generation)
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
    void insert(const PasswordBytes& password, const Salt& salt, const Key& key, std::uint64_t generation)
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
        m_slots[slot] = {true, ++m_clock, m_clock};
    }

    std::mutex m_mutex;        // guards everything below
    std::mutex m_deriveMutex;  // held while deriving; taken before m_mutex, never inside it
    Secret* m_secret = nullptr;
    std::array<Slot, capacity> m_slots{};
    std::uint64_t m_clock = 0;
    std::uint64_t m_generation = 0;
};

// The key that seals texts of the current version: a subkey, so the Argon2id key itself never
// meets the cipher.
bool deriveTextKey(const Key& key, Key& textKey)
{
    return crypto_generichash(textKey.bytes(), keyBytes, reinterpret_cast<const unsigned char*>(textKeyContext),
                              sizeof textKeyContext, key.bytes(), keyBytes)
        == 0;
}

// Opens a sealed text with the key of its salt (the master key); false on any damage. `plain`
// receives the plaintext, sized to fit.
bool openText(const QByteArray& sealed, const Key& key, QByteArray& plain)
{
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    const Key* aeadKey = &key;
    Key textKey;
    if (in[0] == textVersion) {
        if (!deriveTextKey(key, textKey))
            return false;
        aeadKey = &textKey;
    }
    plain.resize(sealed.size() - qsizetype(textHeaderBytes + tagBytes));
    unsigned long long length = 0;
    return crypto_aead_xchacha20poly1305_ietf_decrypt(
               reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr, in + textHeaderBytes,
               static_cast<unsigned long long>(sealed.size()) - textHeaderBytes, in, textHeaderBytes,
               in + 1 + saltBytes, aeadKey->bytes())
        == 0;
}

// Seals a text under the key of `salt` (the master key), as the current version.
std::optional<QByteArray> sealText(const QByteArray& plain, const Salt& salt, const Key& key)
{
    Key textKey;
    if (!deriveTextKey(key, textKey))
        return std::nullopt;
    QByteArray sealed(qsizetype(textHeaderBytes + tagBytes) + plain.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    out[0] = textVersion;
    std::memcpy(out + 1, salt.data(), saltBytes);
    randombytes_buf(out + 1 + saltBytes, nonceBytes);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + textHeaderBytes, &length,
                                               reinterpret_cast<const unsigned char*>(plain.constData()),
                                               static_cast<unsigned long long>(plain.size()), out, textHeaderBytes,
                                               nullptr, out + 1 + saltBytes, textKey.bytes());
    return sealed;
}

bool isSealedText(const QByteArray& sealed)
{
    return sealed.size() >= qsizetype(textHeaderBytes + tagBytes)
        && (sealed[0] == char(textVersion) || sealed[0] == char(legacyTextVersion));
}

Salt saltOf(const unsigned char* bytes)
{
    Salt salt;
    std::memcpy(salt.data(), bytes, saltBytes);
    return salt;
}

// ---- streaming ----

struct Chunk {
    Chunk() = default;
    Chunk(Chunk&&) = default;
    Chunk& operator=(Chunk&&) = delete;
    // Plain text passes through the buffer: it is wiped, as far as it was ever filled, before it goes.
    ~Chunk()
    {
        if (buffer)
            sodium_memzero(buffer.get(), std::size_t(std::max(filled, length)));
    }
    void fill(std::int64_t bytes)
    {
        length = bytes;
        filled = std::max(filled, bytes);
    }

    // Left uninitialised and allocated on first use: a small file touches only a page or two of it.
    std::unique_ptr<unsigned char[]> buffer;
    std::int64_t length = 0;  // bytes in buffer: plain before sealing, sealed before opening
    std::int64_t filled = 0;  // the most bytes the buffer ever held
    std::int64_t content = 0; // file content bytes it holds (encryption)
    std::uint64_t counter = 0;
    bool last = false;
    bool ok = false;
    bool done = false; // guarded by the pool
};

// Seals or opens chunks on a few threads; the caller reads, submits, waits in order and writes.
class ChunkPool {
public:
    using Work = bool (*)(Chunk&, const void* context);

    ChunkPool(Work work, const void* context, unsigned threads) : m_work(work), m_context(context)
    {
        for (unsigned i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { run(); });
    }
    ~ChunkPool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_queued.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    void submit(Chunk& chunk)
    {
        if (m_threads.empty()) {
            chunk.ok = m_work(chunk, m_context);
            chunk.done = true;
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            chunk.done = false;
            m_queue.push_back(&chunk);
        }
        m_queued.notify_one();
    }

    void wait(Chunk& chunk)
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [&] { return chunk.done; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            Chunk* chunk = m_queue.front();
            m_queue.pop_front();
            lock.unlock();
            const bool ok = m_work(*chunk, m_context);
            lock.lock();
            chunk->ok = ok;
            chunk->done = true;
            m_finished.notify_all();
        }
    }

    Work m_work;
    const void* m_context;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::deque<Chunk*> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

unsigned poolThreads()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

struct StreamKeys {
    unsigned char header[fileHeaderBytes];
    Key subkey;
};

void chunkNonce(const StreamKeys& keys, const Chunk& chunk, unsigned char* nonce)
{
    std::memcpy(nonce, keys.header + noncePrefixOffset, noncePrefixBytes);
    for (int i = 0; i < 7; ++i)
        nonce[noncePrefixBytes + i] = static_cast<unsigned char>(chunk.counter >> (8 * (6 - i)));
    nonce[nonceBytes - 1] = chunk.last ? 1 : 0;
}

bool sealChunk(Chunk& chunk, const void* context)
{
    const auto& keys = *static_cast<const StreamKeys*>(context);
    unsigned char nonce[nonceBytes];
    chunkNonce(keys, chunk, nonce);
    unsigned long long sealed = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(chunk.buffer.get(), &sealed, chunk.buffer.get(),
                                               static_cast<unsigned long long>(chunk.length), keys.header,
                                               fileHeaderBytes, nullptr, nonce, keys.subkey.bytes());
    chunk.fill(static_cast<std::int64_t>(sealed));
    return true;
}

bool openChunk(Chunk& chunk, const void* context)
{
    const auto& keys = *static_cast<const StreamKeys*>(context);
    unsigned char nonce[nonceBytes];
    chunkNonce(keys, chunk, nonce);
    unsigned long long plain = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(chunk.buffer.get(), &plain, nullptr, chunk.buffer.get(),
                                                   static_cast<unsigned long long>(chunk.length), keys.header,
                                                   fileHeaderBytes, nonce, keys.subkey.bytes())
        != 0)
        return false;
    chunk.length = static_cast<std::int64_t>(plain);
    return true;
}

bool deriveSubkey(const Key& key, StreamKeys& keys)
{
    crypto_generichash_state state;
    const bool ok = crypto_generichash_init(&state, key.bytes(), keyBytes, keyBytes) == 0
        && crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(subkeyContext),
                                     sizeof subkeyContext)
            == 0
        && crypto_generichash_update(&state, keys.header + fileValueOffset, fileValueBytes) == 0
        && crypto_generichash_final(&state, keys.subkey.bytes(), keyBytes) == 0;
    sodium_memzero(&state, sizeof state);
    return ok;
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
    sodium_memzero(&state, sizeof state);
    return ok;
}

Cipher::StreamResult failure(Cipher::Status status, int error = 0)
{
    Cipher::StreamResult result;
    result.status = status;
    result.error = error;
    return result;
}

// Starts the disk writing out what was written so far every few MiB, so the final fsync of a
// large file waits for little while the next chunks are sealed.
class WritebackHint {
public:
    explicit WritebackHint(int fd)
        : m_fd(fd)
    {
    }
    void wrote(std::int64_t bytes)
    {
        m_pending += bytes;
        if (m_pending >= std::int64_t(8) << 20) {
            (void)FileSystem::startWriteback(m_fd); // a hint
            m_pending = 0;
        }
    }

private:
    int m_fd;
    std::int64_t m_pending = 0;
};

// Runs the read → seal/open → write pipeline. `read` fills a chunk and says whether the input
// ended; `write` consumes a finished chunk. Both run on the calling thread, in chunk order.
template <typename Read, typename Write>
Cipher::StreamResult runPipeline(ChunkPool::Work work, const StreamKeys& keys, Read read, Write write)
{
    const unsigned threads = poolThreads();
    const std::size_t window = threads > 1 ? 2 * threads : 1;
    std::vector<Chunk> chunks(window);
    std::optional<ChunkPool> pool; // destroyed before the chunks it may still be working on
    std::uint64_t nextRead = 0;
    std::uint64_t nextWrite = 0;
    bool inputDone = false;
    for (;;) {
        while (!inputDone && nextRead - nextWrite < window) {
            Chunk& chunk = chunks[nextRead % window];
            if (!chunk.buffer)
                chunk.buffer = std::make_unique_for_overwrite<unsigned char[]>(std::size_t(sealedChunkBytes));
            chunk.counter = nextRead;
            if (Cipher::StreamResult result = read(chunk); !result.ok())
                return result;
            if (!pool)
                pool.emplace(work, &keys, chunk.last && nextRead == 0 ? 0 : threads > 1 ? threads : 0);
            pool->submit(chunk);
            inputDone = chunk.last;
            ++nextRead;
        }
        if (nextWrite == nextRead)
            return {};
        Chunk& chunk = chunks[nextWrite % window];
        pool->wait(chunk);
        if (!chunk.ok)
            return failure(Cipher::Status::BadInput);
        if (Cipher::StreamResult result = write(chunk); !result.ok())
            return result;
        ++nextWrite;
    }
}

} // namespace

std::optional<QByteArray> Cipher::encrypt(const QByteArray& plain, const QString& password, KeyCache cache)
{
    if (password.isEmpty() || !sodiumReady())
        return std::nullopt;
    const PasswordBytes pw(password);
    Salt salt;
    Key key;
    if (!KeyStore::instance().forEncryption(pw, cache, salt, key))
        return std::nullopt;
    return sealText(plain, salt, key);
}

std::optional<QByteArray> Cipher::decrypt(const QByteArray& sealed, const QString& password, KeyCache cache)
{
    if (password.isEmpty() || !isSealedText(sealed) || !sodiumReady())
        return std::nullopt;
    const PasswordBytes pw(password);
    const Salt salt = saltOf(reinterpret_cast<const unsigned char*>(sealed.constData()) + 1);
    Key key;
    QByteArray plain;
    if (!KeyStore::instance().forDecryption(pw, salt, cache, key,
                                            [&](const Key& candidate) { return openText(sealed, candidate, plain); }))
        return std::nullopt;
    return plain;
}

QList<std::optional<QByteArray>> Cipher::decryptAll(const QList<QByteArray>& sealed, const QString& password)
{
    QList<std::optional<QByteArray>> opened(sealed.size());
    if (password.isEmpty() || !sodiumReady())
        return opened;
    std::map<Salt, std::vector<qsizetype>> bySalt;
    for (qsizetype i = 0; i < sealed.size(); ++i) {
        if (isSealedText(sealed[i]))
            bySalt[saltOf(reinterpret_cast<const unsigned char*>(sealed[i].constData()) + 1)].push_back(i);
    }
    const PasswordBytes pw(password);
    for (const auto& group : bySalt) {
        const std::vector<qsizetype>& indices = group.second;
        Key key;
        KeyStore::instance().forDecryption(pw, group.first, KeyCache::Use, key, [&](const Key& candidate) {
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

Cipher::StreamResult Cipher::encryptFile(int inFd, int outFd, const QString& password, const QByteArray& meta,
                                         const Progress& progress)
{
    if (password.isEmpty())
        return failure(Status::EmptyPassword);
    if (meta.size() > qsizetype(maxMetaBytes))
        return failure(Status::BadInput);
    if (!sodiumReady())
        return failure(Status::ReadFailed, ENOMEM);

    StreamKeys keys;
    Salt salt;
    {
        const PasswordBytes pw(password);
        Key key;
        if (!KeyStore::instance().forEncryption(pw, KeyCache::Use, salt, key))
            return failure(Status::ReadFailed, ENOMEM);
        std::memcpy(keys.header, fileMagic, sizeof fileMagic);
        keys.header[sizeof fileMagic] = fileVersion;
        std::memcpy(keys.header + saltOffset, salt.data(), saltBytes);
        randombytes_buf(keys.header + fileValueOffset, fileValueBytes);
        randombytes_buf(keys.header + noncePrefixOffset, noncePrefixBytes);
        if (!deriveSubkey(key, keys))
            return failure(Status::ReadFailed, ENOMEM);
    }
    if (int error = FileSystem::writeAll(outFd, keys.header, fileHeaderBytes))
        return failure(Status::WriteFailed, error);

    std::int64_t processed = 0;
    auto read = [&](Chunk& chunk) -> StreamResult {
        std::int64_t offset = 0;
        if (chunk.counter == 0) {
            const auto length = static_cast<std::uint32_t>(meta.size());
            for (std::size_t i = 0; i < metaLengthBytes; ++i)
                chunk.buffer[i] = static_cast<unsigned char>(length >> (8 * (metaLengthBytes - 1 - i)));
            std::memcpy(chunk.buffer.get() + metaLengthBytes, meta.constData(), std::size_t(meta.size()));
            offset = std::int64_t(metaLengthBytes) + meta.size();
        }
        std::int64_t got = 0;
        const int error = FileSystem::readFully(inFd, chunk.buffer.get() + offset, chunkBytes - offset, got);
        chunk.fill(offset + got);
        if (error)
            return failure(Status::ReadFailed, error);
        chunk.content = got;
        chunk.last = chunk.length < chunkBytes;
        return {};
    };
    WritebackHint writeback(outFd);
    auto write = [&](Chunk& chunk) -> StreamResult {
        if (int error = FileSystem::writeAll(outFd, chunk.buffer.get(), chunk.length))
            return failure(Status::WriteFailed, error);
        writeback.wrote(chunk.length);
        processed += chunk.content;
        if (progress && !progress(processed))
            return failure(Status::Cancelled);
        return {};
    };
    return runPipeline(sealChunk, keys, read, write);
}

namespace {

// The meta at the head of the first chunk's plain text; false when it doesn't fit the chunk.
bool takeMeta(const unsigned char*& data, std::int64_t& length, QByteArray& meta)
{
    if (length < std::int64_t(metaLengthBytes))
        return false;
    std::uint32_t metaLength = 0;
    for (std::size_t i = 0; i < metaLengthBytes; ++i)
        metaLength = (metaLength << 8) | data[i];
    if (metaLength > maxMetaBytes || std::int64_t(metaLengthBytes + metaLength) > length)
        return false;
    meta = QByteArray(reinterpret_cast<const char*>(data + metaLengthBytes), qsizetype(metaLength));
    data += metaLengthBytes + metaLength;
    length -= std::int64_t(metaLengthBytes + metaLength);
    return true;
}

bool validHeader(const StreamKeys& keys)
{
    return std::memcmp(keys.header, fileMagic, sizeof fileMagic) == 0 && keys.header[sizeof fileMagic] == fileVersion;
}

} // namespace

Cipher::StreamResult Cipher::decryptFile(int inFd, int outFd, const QString& password, const Progress& progress)
{
    if (password.isEmpty())
        return failure(Status::EmptyPassword);
    if (!sodiumReady())
        return failure(Status::ReadFailed, ENOMEM);

    StreamKeys keys;
    std::int64_t got = 0;
    if (int error = FileSystem::readFully(inFd, keys.header, fileHeaderBytes, got))
        return failure(Status::ReadFailed, error);
    if (got != std::int64_t(fileHeaderBytes) || !validHeader(keys))
        return failure(Status::BadInput);
    // A derived key is cached once the first chunk has opened with it.
    const PasswordBytes pw(password);
    const Salt salt = saltOf(keys.header + saltOffset);
    Key key;
    std::optional<std::uint64_t> pending;
    if (!KeyStore::instance().forDecryption(pw, salt, KeyCache::Use, key, {}, &pending)
        || !deriveSubkey(key, keys))
        return failure(Status::ReadFailed, ENOMEM);

    StreamResult result;
    std::int64_t processed = 0;
    auto read = [&](Chunk& chunk) -> StreamResult {
        std::int64_t length = 0;
        const int error = FileSystem::readFully(inFd, chunk.buffer.get(), sealedChunkBytes, length);
        chunk.fill(length);
        if (error)
            return failure(Status::ReadFailed, error);
        if (length < std::int64_t(tagBytes))
            return failure(Status::BadInput); // cut off, possibly right at a chunk boundary
        chunk.last = length < sealedChunkBytes;
        return {};
    };
    WritebackHint writeback(outFd);
    auto write = [&](Chunk& chunk) -> StreamResult {
        const unsigned char* data = chunk.buffer.get();
        std::int64_t length = chunk.length;
        if (chunk.counter == 0) {
            if (pending) {
                KeyStore::instance().remember(pw, salt, key, *pending);
                pending.reset();
            }
            if (!takeMeta(data, length, result.meta))
                return failure(Status::BadInput);
        }
        if (int error = FileSystem::writeAll(outFd, data, length))
            return failure(Status::WriteFailed, error);
        writeback.wrote(length);
        processed += length;
        if (progress && !progress(processed))
            return failure(Status::Cancelled);
        return {};
    };
    const StreamResult outcome = runPipeline(openChunk, keys, read, write);
    if (!outcome.ok())
        return outcome;
    return result;
}

Cipher::StreamResult Cipher::decryptMeta(int inFd, const QString& password)
{
    if (password.isEmpty())
        return failure(Status::EmptyPassword);
    if (!sodiumReady())
        return failure(Status::ReadFailed, ENOMEM);

    // The header and the first chunk in one read, into the chunk's buffer; the chunk is then
    // moved to its start.
    Chunk chunk;
    chunk.buffer = std::make_unique_for_overwrite<unsigned char[]>(fileHeaderBytes + std::size_t(sealedChunkBytes));
    std::int64_t got = 0;
    const int error = FileSystem::readFullyAt(inFd, 0, chunk.buffer.get(),
                                              std::int64_t(fileHeaderBytes) + sealedChunkBytes, got);
    chunk.fill(got);
    if (error)
        return failure(Status::ReadFailed, error);
    StreamKeys keys;
    if (got < std::int64_t(fileHeaderBytes + tagBytes))
        return failure(Status::BadInput);
    std::memcpy(keys.header, chunk.buffer.get(), fileHeaderBytes);
    if (!validHeader(keys))
        return failure(Status::BadInput);
    const std::int64_t length = got - std::int64_t(fileHeaderBytes);
    std::memmove(chunk.buffer.get(), chunk.buffer.get() + fileHeaderBytes, std::size_t(length));
    chunk.length = length;
    chunk.last = length < sealedChunkBytes;

    const PasswordBytes pw(password);
    bool derived = true;
    Key key;
    const bool opened = KeyStore::instance().forDecryption(pw, saltOf(keys.header + saltOffset), KeyCache::Use, key,
                                                           [&](const Key& candidate) {
                                                               derived = deriveSubkey(candidate, keys);
                                                               return derived && openChunk(chunk, &keys);
                                                           });
    if (!opened)
        return derived ? failure(Status::BadInput) : failure(Status::ReadFailed, ENOMEM);
    StreamResult result;
    const unsigned char* data = chunk.buffer.get();
    if (!takeMeta(data, chunk.length, result.meta))
        return failure(Status::BadInput);
    return result;
}

namespace {

// Path form of the streaming calls: the result appears at outPath whole or not at all, and never
// over something already there.
template<class Transform>
Cipher::StreamResult transformFile(const QString& inPath, const QString& outPath, const QString& password,
                                   Transform&& transform)
{
    if (password.isEmpty())
        return failure(Cipher::Status::EmptyPassword);
    File in;
    if (int error = in.openForRead(inPath))
        return failure(Cipher::Status::ReadFailed, error);
    if (FileSystem::exists(outPath))
        return failure(Cipher::Status::WriteFailed, EEXIST);
    TempFile out;
    if (int error = out.createAnonymous(FileSystem::parentPath(outPath)))
        return failure(Cipher::Status::WriteFailed, error);
    Cipher::StreamResult result = transform(in.fd(), out.fd());
    if (!result.ok())
        return result;
    if (int error = out.commit(outPath))
        return failure(Cipher::Status::WriteFailed, error);
    return result;
}

} // namespace

Cipher::StreamResult Cipher::encryptFile(const QString& inPath, const QString& outPath, const QString& password,
                                         const QByteArray& meta, const Progress& progress)
{
    return transformFile(inPath, outPath, password,
                         [&](int in, int out) { return encryptFile(in, out, password, meta, progress); });
}

Cipher::StreamResult Cipher::decryptFile(const QString& inPath, const QString& outPath, const QString& password,
                                         const Progress& progress)
{
    return transformFile(inPath, outPath, password,
                         [&](int in, int out) { return decryptFile(in, out, password, progress); });
}

namespace {

// The key of a key salt, once its verifier has opened with it.
bool verifiedKey(const PasswordBytes& password, const QByteArray& keySalt, const QByteArray& verifier, Key& key)
{
    if (keySalt.size() != Cipher::keySaltSize || !isSealedText(verifier)
        || std::memcmp(verifier.constData() + 1, keySalt.constData(), saltBytes) != 0)
        return false;
    const Salt salt = saltOf(reinterpret_cast<const unsigned char*>(keySalt.constData()));
    QByteArray plain;
    const bool opened = KeyStore::instance().forDecryption(password, salt, Cipher::KeyCache::Use, key,
                                                           [&](const Key& candidate) {
                                                               return openText(verifier, candidate, plain)
                                                                   && plain == QByteArray(verifierText);
                                                           });
    return opened;
}

} // namespace

std::optional<Cipher::KeySalt> Cipher::newKeySalt(const QString& password)
{
    if (password.isEmpty() || !sodiumReady())
        return std::nullopt;
    const PasswordBytes pw(password);
    Salt salt;
    Key key;
    if (!KeyStore::instance().forEncryption(pw, KeyCache::Use, salt, key))
        return std::nullopt;
    KeySalt made;
    made.salt = QByteArray(keySaltSize, Qt::Uninitialized);
    std::memcpy(made.salt.data(), salt.data(), saltBytes);
    randombytes_buf(made.salt.data() + saltBytes, saltBytes);
    const std::optional<QByteArray> verifier = sealText(QByteArray(verifierText), salt, key);
    if (!verifier)
        return std::nullopt;
    made.verifier = *verifier;
    return made;
}

std::optional<QByteArray> Cipher::sealVerifier(const QString& password, const QByteArray& keySalt)
{
    if (password.isEmpty() || keySalt.size() != keySaltSize || !sodiumReady())
        return std::nullopt;
    const PasswordBytes pw(password);
    const Salt salt = saltOf(reinterpret_cast<const unsigned char*>(keySalt.constData()));
    Key key;
    if (!KeyStore::instance().forDecryption(pw, salt, KeyCache::Use, key, {}))
        return std::nullopt;
    return sealText(QByteArray(verifierText), salt, key);
}

bool Cipher::verify(const QString& password, const QByteArray& keySalt, const QByteArray& verifier)
{
    if (password.isEmpty() || !sodiumReady())
        return false;
    const PasswordBytes pw(password);
    Key key;
    return verifiedKey(pw, keySalt, verifier, key);
}

std::optional<QList<QByteArray>> Cipher::digests(const QList<QByteArray>& texts, const QString& password,
                                                const QByteArray& keySalt, const QByteArray& verifier,
                                                QByteArrayView context)
{
    if (password.isEmpty() || !sodiumReady())
        return std::nullopt;
    Key digestKey;
    {
        const PasswordBytes pw(password);
        Key key;
        if (!verifiedKey(pw, keySalt, verifier, key)
            || !deriveDigestKey(key, context,
                                reinterpret_cast<const unsigned char*>(keySalt.constData()) + saltBytes, digestKey))
            return std::nullopt;
    }
    QList<QByteArray> result;
    result.reserve(texts.size());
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
    return derivations.load(std::memory_order_relaxed);
}

} // namespace Zovo
