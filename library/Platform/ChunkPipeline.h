#pragma once

#include "Platform/Cipher.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

namespace Zovo {

// One chunk of a stream on its way through the pipeline.
struct Chunk {
    Chunk() = default;
    Chunk(Chunk&&) = default;
    Chunk& operator=(Chunk&&) = delete;
    // Plain text passes through the buffer: it is wiped, as far as it was ever filled, before it goes.
    ~Chunk();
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

// The read → seal/open → write pipeline of the streaming cipher: chunks are sealed or opened on a
// few threads while the calling thread reads the next ones and writes the finished ones in order.
// Thread-safety: run() may be called from several threads at once; each call owns its chunks and
// its workers.
class ChunkPipeline {
public:
    ChunkPipeline() = delete;

    // Seals or opens a chunk in place; false when it doesn't open. Runs on a pool thread.
    using Work = bool (*)(Chunk&, const void* context);
    // Reads into or writes out a chunk, on the calling thread, in chunk order.
    using Step = std::function<Cipher::StreamResult(Chunk&)>;

    // `read` fills a chunk (each of a buffer of CipherFormat::sealedChunkBytes) and marks the last
    // one; `write` consumes a finished chunk. Stops at the first failure, a chunk that doesn't
    // open being BadInput.
    [[nodiscard]] static Cipher::StreamResult run(Work work, const void* context, const Step& read, const Step& write);
};

} // namespace Zovo
