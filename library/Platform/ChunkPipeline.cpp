#include "Platform/ChunkPipeline.h"

#include "Platform/CipherFormat.h"
#include "Platform/CoreCount.h"

#include <sodium.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Zovo {

namespace {

// Beyond a few threads the disk, not the sealing, sets the pace.
constexpr unsigned maxPoolThreads = 4;

// Seals or opens chunks on a few threads; the caller reads, submits, waits in order and writes.
class ChunkPool {
public:
    ChunkPool(ChunkPipeline::Work work, const void* context, unsigned threads) : m_work(work), m_context(context)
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

    ChunkPipeline::Work m_work;
    const void* m_context;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::deque<Chunk*> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// One wiped chunk buffer kept by each thread between runs: a tree's small files take one buffer
// each, one after another, and a fresh megabyte from the allocator every time (the heap grown,
// its pages mapped, then given back) costs more than sealing such a file.
thread_local std::unique_ptr<unsigned char[]> spareBuffer;

std::unique_ptr<unsigned char[]> takeBuffer()
{
    if (spareBuffer)
        return std::move(spareBuffer);
    return std::make_unique_for_overwrite<unsigned char[]>(std::size_t(CipherFormat::sealedChunkBytes));
}

// Keeps the first chunk's buffer, wiped, for the thread's next run.
struct KeepSpare {
    Chunk& chunk;
    ~KeepSpare()
    {
        if (!chunk.buffer || spareBuffer)
            return;
        sodium_memzero(chunk.buffer.get(), std::size_t(std::max(chunk.filled, chunk.length)));
        chunk.filled = chunk.length = 0;
        spareBuffer = std::move(chunk.buffer);
    }
};

} // namespace

Chunk::~Chunk()
{
    if (buffer)
        sodium_memzero(buffer.get(), std::size_t(std::max(filled, length)));
}

Cipher::StreamResult ChunkPipeline::run(Work work, const void* context, const Step& read, const Step& write)
{
    const unsigned threads = std::clamp(coreCount(), 1u, maxPoolThreads);
    const std::size_t window = threads > 1 ? 2 * threads : 1;
    std::vector<Chunk> chunks(window);
    const KeepSpare keep{chunks.front()}; // after the pool is gone, before the chunks are
    std::optional<ChunkPool> pool;        // destroyed before the chunks it may still be working on
    std::uint64_t nextRead = 0;
    std::uint64_t nextWrite = 0;
    bool inputDone = false;
    for (;;) {
        while (!inputDone && nextRead - nextWrite < window) {
            Chunk& chunk = chunks[nextRead % window];
            if (!chunk.buffer)
                chunk.buffer = &chunk == &chunks.front()
                    ? takeBuffer()
                    : std::make_unique_for_overwrite<unsigned char[]>(std::size_t(CipherFormat::sealedChunkBytes));
            chunk.counter = nextRead;
            if (Cipher::StreamResult result = read(chunk); !result.ok())
                return result;
            if (!pool)
                pool.emplace(work, context, chunk.last && nextRead == 0 ? 0 : threads > 1 ? threads : 0);
            pool->submit(chunk);
            inputDone = chunk.last;
            ++nextRead;
        }
        if (nextWrite == nextRead)
            return {};
        Chunk& chunk = chunks[nextWrite % window];
        pool->wait(chunk);
        if (!chunk.ok)
            return {Cipher::Status::BadInput, 0, {}};
        if (Cipher::StreamResult result = write(chunk); !result.ok())
            return result;
        ++nextWrite;
    }
}

} // namespace Zovo
