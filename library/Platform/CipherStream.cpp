/*
 * Encrypts and decrypts file contents as a stream of chunks, between descriptors or paths. The
 * path forms wrap the descriptor forms in a temporary output that is committed only on success.
 * Each descriptor form settles the header and the per-file subkey first, then hands ChunkPipeline
 * a read step, a seal or open step and a write step. StreamKeys is complete before the pipeline
 * starts and the seal and open steps only read it, while progress, write-back counting and the
 * gathered meta belong to the write step. Reading the meta alone needs no pipeline: it opens the
 * first chunk directly.
 */
#include "Platform/Cipher.h"

#include "Platform/BigEndian.h"
#include "Platform/ChunkPipeline.h"
#include "Platform/CipherFormat.h"
#include "Platform/File.h"
#include "Platform/FileSystem.h"
#include "Platform/KeyStore.h"
#include "Platform/SparseOutput.h"
#include "Platform/TempFile.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace Zovo {

using namespace CipherFormat;

namespace {

// Hashed with its terminating zero, 20 bytes in all, so a change to the text or to how its size is
// taken gives other subkeys and leaves existing files unopenable.
constexpr char subkeyContext[] = "zovo file subkey v1";
// How much is written before the disk is asked to start writing it back.
constexpr std::int64_t writebackBytes = std::int64_t(8) << 20;

// What every chunk of one file is sealed with: the file's header, bound as associated data, and
// the subkey made from it.
struct StreamKeys {
    // Must hold the exact bytes stored in the file: a difference in any of them makes every
    // chunk's tag fail.
    unsigned char header[fileHeaderBytes];
    Key subkey;
};

// Builds the 24-byte nonce from 16 bytes of prefix, 7 of counter and 1 of flag. Chunk 2, if it is
// the last, gets the prefix, then 00 00 00 00 00 00 02, then 01. The counter keeps nonces distinct
// under one subkey, and a chunk that was moved or wrongly taken as last fails to open because its
// nonce differs.
void chunkNonce(const StreamKeys& keys, const Chunk& chunk, unsigned char* nonce)
{
    std::memcpy(nonce, keys.header + noncePrefixOffset, noncePrefixBytes);
    BigEndian::write(nonce + noncePrefixBytes, nonceCounterBytes, chunk.counter);
    nonce[noncePrefixBytes + nonceCounterBytes] = chunk.last ? 1 : 0;
}

// Seals in place, so the buffer needs tagBytes of room after the plain text: a full chunk grows
// from 1048576 to 1048592 bytes. The subkey and header are only read here, so chunks can share one
// context.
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

// Opens in place and shortens the chunk by its tag. False means that the tag doesn't match, which
// a wrong password, a changed header, damaged data and a wrong counter or last flag all cause
// alike.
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

// Makes the subkey as a keyed BLAKE2b hash of the context and the header's file value, so the
// header must be filled in first. Files that share a salt, and so an Argon2id key, still get
// subkeys of their own through their random file values.
bool deriveSubkey(const Key& key, StreamKeys& keys)
{
    crypto_generichash_state state;
    const bool ok = crypto_generichash_init(&state, key.bytes(), keyBytes, keyBytes) == 0
        && crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(subkeyContext),
                                     sizeof subkeyContext)
            == 0
        && crypto_generichash_update(&state, keys.header + fileValueOffset, fileValueBytes) == 0
        && crypto_generichash_final(&state, keys.subkey.bytes(), keyBytes) == 0;
    // The state holds material made from the key, so it is wiped on failure too.
    sodium_memzero(&state, sizeof state);
    return ok;
}

// Checks only the magic and the version. Changes to the salt, file value or nonce prefix show
// later, when the first chunk fails to open.
bool validHeader(const StreamKeys& keys)
{
    return std::memcmp(keys.header, fileMagic, sizeof fileMagic) == 0 && keys.header[fileVersionOffset] == fileVersion;
}

Salt headerSalt(const StreamKeys& keys)
{
    return saltOf(keys.header + saltOffset);
}

// The meta at the head of the first chunk's plain text; false when it doesn't fit the chunk.
bool takeMeta(const unsigned char*& data, std::int64_t& length, QByteArray& meta)
{
    if (length < std::int64_t(metaLengthBytes))
        return false;
    const std::uint64_t metaLength = BigEndian::read(data, metaLengthBytes);
    // The stored length can claim up to 4294967295 bytes, so it is held against the cap and
    // against what the chunk really has before anything is copied. With 10 bytes in the chunk, a
    // meta length of 6 passes and leaves no contents, while 7 is refused.
    if (metaLength > maxMetaBytes || std::int64_t(metaLengthBytes + metaLength) > length)
        return false;
    // A deep copy, since the meta outlives the chunk's buffer.
    meta = QByteArray(reinterpret_cast<const char*>(data + metaLengthBytes), qsizetype(metaLength));
    data += metaLengthBytes + metaLength;
    length -= std::int64_t(metaLengthBytes + metaLength);
    return true;
}

Cipher::StreamResult failure(Cipher::Status status, int error = 0)
{
    return {status, error, {}};
}

// Starts the disk writing out what was written so far every few MiB, so the final fsync of a
// large file waits for little while the next chunks are sealed.
class WritebackHint {
public:
    explicit WritebackHint(int fd) : m_fd(fd) {}
    void wrote(std::int64_t bytes)
    {
        // Sealed full chunks are 1048592 bytes, so the eighth one passes the 8 MiB mark. When
        // decrypting, the first chunk gives up at least 4 bytes to the meta, so the first hint
        // waits for the ninth.
        m_pending += bytes;
        if (m_pending >= writebackBytes) {
            (void)FileSystem::startWriteback(m_fd); // a hint
            m_pending = 0;
        }
    }

private:
    // Borrowed from the caller and not closed here.
    int m_fd;
    std::int64_t m_pending = 0;
};

// Path form of the streaming calls: the result appears at outPath whole or not at all, and never
// over something already there.
template <class Transform>
[[nodiscard]] Cipher::StreamResult transformFile(const QString& inPath, const QString& outPath, const QString& password,
                                                 Transform&& transform)
{
    if (password.isEmpty())
        return failure(Cipher::Status::EmptyPassword);
    File in;
    if (int error = in.openForRead(inPath))
        return failure(Cipher::Status::ReadFailed, error);
    // Refuses a taken name before the costly key derivation and streaming.
    if (FileSystem::exists(outPath))
        return failure(Cipher::Status::WriteFailed, EEXIST);
    // Created in the target's own directory, because a rename can't cross file systems.
    TempFile out;
    if (int error = out.createAnonymous(FileSystem::parentPath(outPath)))
        return failure(Cipher::Status::WriteFailed, error);
    Cipher::StreamResult result = transform(in.fd(), out.fd());
    // Returning without commit leaves nothing at outPath, also after a cancel.
    if (!result.ok())
        return result;
    if (int error = out.commit(outPath))
        return failure(Cipher::Status::WriteFailed, error);
    return result;
}

} // namespace

Cipher::StreamResult Cipher::encryptFile(int inFd, int outFd, const QString& password, const QByteArray& meta,
                                         const Progress& progress)
{
    if (password.isEmpty())
        return failure(Status::EmptyPassword);
    if (meta.size() > qsizetype(maxMetaBytes))
        return failure(Status::BadInput);
    if (!KeyStore::sodiumReady())
        return failure(Status::ReadFailed, ENOMEM);

    StreamKeys keys;
    Salt salt;
    {
        // The password bytes and the Argon2id key live only in this block, so both are wiped
        // before the long streaming phase, which needs just the subkey.
        const PasswordBytes pw(password);
        Key key;
        if (!KeyStore::instance().forEncryption(pw, KeyCache::Use, salt, key))
            return failure(Status::ReadFailed, ENOMEM);
        std::memcpy(keys.header, fileMagic, sizeof fileMagic);
        keys.header[fileVersionOffset] = fileVersion;
        std::memcpy(keys.header + saltOffset, salt.data(), saltBytes);
        // Drawn anew for each file, because the salt may be one that earlier encryptions used. It
        // must be in place before deriveSubkey reads it.
        randombytes_buf(keys.header + fileValueOffset, fileValueBytes);
        randombytes_buf(keys.header + noncePrefixOffset, noncePrefixBytes);
        if (!deriveSubkey(key, keys))
            return failure(Status::ReadFailed, ENOMEM);
    }
    if (int error = FileSystem::writeAll(outFd, keys.header, fileHeaderBytes))
        return failure(Status::WriteFailed, error);

    std::int64_t processed = 0;
    // Fills one plain chunk. The first also carries the length and the meta: with 100 bytes of
    // meta, 104 bytes go ahead and up to 1048472 bytes of contents follow.
    auto read = [&](Chunk& chunk) -> StreamResult {
        std::int64_t offset = 0;
        if (chunk.counter == 0) {
            BigEndian::write(chunk.buffer.get(), metaLengthBytes, std::uint64_t(meta.size()));
            std::memcpy(chunk.buffer.get() + metaLengthBytes, meta.constData(), std::size_t(meta.size()));
            offset = std::int64_t(metaLengthBytes) + meta.size();
        }
        std::int64_t got = 0;
        const int error = FileSystem::readFully(inFd, chunk.buffer.get() + offset, chunkBytes - offset, got);
        chunk.fill(offset + got);
        if (error)
            return failure(Status::ReadFailed, error);
        // Counts file contents alone, since chunk.length also covers the meta and later the tag;
        // progress is reported from this.
        chunk.content = got;
        // Contents that fill a chunk exactly are followed by an empty last chunk, sealed to 16
        // bytes. An empty file without meta gives a single chunk of 4 plain bytes.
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
    return ChunkPipeline::run(sealChunk, &keys, read, write);
}

Cipher::StreamResult Cipher::decryptFile(int inFd, int outFd, const QString& password, const Progress& progress)
{
    if (password.isEmpty())
        return failure(Status::EmptyPassword);
    if (!KeyStore::sodiumReady())
        return failure(Status::ReadFailed, ENOMEM);

    StreamKeys keys;
    std::int64_t got = 0;
    if (int error = FileSystem::readFully(inFd, keys.header, fileHeaderBytes, got))
        return failure(Status::ReadFailed, error);
    // Input of another format is turned away before the cost of a key derivation.
    if (got != std::int64_t(fileHeaderBytes) || !validHeader(keys))
        return failure(Status::BadInput);
    // A derived key is cached once the first chunk has opened with it.
    const PasswordBytes pw(password);
    const Salt salt = headerSalt(keys);
    Key key;
    // Holds a value when the key still has to be handed to the key store, which the write step
    // does after chunk 0 has opened. A key from a wrong password doesn't get that far.
    std::optional<std::uint64_t> pending;
    if (!KeyStore::instance().forDecryption(pw, salt, KeyCache::Use, key, {}, &pending) || !deriveSubkey(key, keys))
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
        // The flag is worked out from the length, not stored. A cut inside a chunk makes it count
        // as last, so its nonce no longer matches; a cut at a boundary leaves 0 bytes for the next
        // read, fewer than a tag.
        chunk.last = length < sealedChunkBytes;
        return {};
    };
    WritebackHint writeback(outFd);
    // Runs of zeros come back as holes, so a file that had them needs no more room than it took.
    SparseOutput out(outFd);
    auto write = [&](Chunk& chunk) -> StreamResult {
        const unsigned char* data = chunk.buffer.get();
        std::int64_t length = chunk.length;
        if (chunk.counter == 0) {
            // Comes before the meta is parsed, as the opened chunk already proves the key right.
            if (pending) {
                KeyStore::instance().remember(pw, salt, key, *pending);
                pending.reset();
            }
            if (!takeMeta(data, length, result.meta))
                return failure(Status::BadInput);
        }
        if (int error = out.write(data, length))
            return failure(Status::WriteFailed, error);
        writeback.wrote(length);
        processed += length;
        if (progress && !progress(processed))
            return failure(Status::Cancelled);
        return {};
    };
    const StreamResult outcome = ChunkPipeline::run(openChunk, &keys, read, write);
    // Returns the pipeline's outcome, not result, so meta taken from the first chunk isn't handed
    // back when a later chunk fails.
    if (!outcome.ok())
        return outcome;
    if (int error = out.finish())
        return failure(Status::WriteFailed, error);
    return result;
}

Cipher::StreamResult Cipher::decryptMeta(int inFd, const QString& password)
{
    if (password.isEmpty())
        return failure(Status::EmptyPassword);
    if (!KeyStore::sodiumReady())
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
    // The shortest input that can go on is 85 bytes: the 69-byte header and a bare tag.
    if (got < std::int64_t(fileHeaderBytes + tagBytes))
        return failure(Status::BadInput);
    std::memcpy(keys.header, chunk.buffer.get(), fileHeaderBytes);
    if (!validHeader(keys))
        return failure(Status::BadInput);
    const std::int64_t length = got - std::int64_t(fileHeaderBytes);
    // The ranges overlap when the chunk is longer than the header, so memcpy would not do.
    std::memmove(chunk.buffer.get(), chunk.buffer.get() + fileHeaderBytes, std::size_t(length));
    chunk.length = length;
    chunk.last = length < sealedChunkBytes;

    const PasswordBytes pw(password);
    // Tells a subkey that couldn't be made, reported as ENOMEM, from a chunk that didn't open,
    // reported as BadInput.
    bool derived = true;
    Key key;
    // Opening the chunk is itself the test of the candidate key, so on success the buffer already
    // holds the plain text.
    const bool opened = KeyStore::instance().forDecryption(pw, headerSalt(keys), KeyCache::Use, key,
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

} // namespace Zovo
