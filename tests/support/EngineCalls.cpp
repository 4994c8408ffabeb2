/*
 * Runs the asynchronous operations of HideService as blocking calls and inspects what they leave
 * in the table and on disk. Each operation gets its callbacks from a FinishLog, which records
 * calls under a mutex, and the caller then blocks in first() until finish arrives or the wait
 * times out. The lookups fetch rows by path digest or folder entries by decrypted root, and the
 * search helpers scan files for pieces of plain content.
 */
#include "EngineCalls.h"

#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"

#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <condition_variable>
#include <mutex>
#include <ostream>

// The mutex guards every other field. The condition is signalled by finish calls alone, so nothing
// can wait for progress. firstAt means something only once calls is not empty.
struct FinishLog::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Call> calls;
    std::chrono::steady_clock::time_point firstAt;
    std::vector<float> progress;
    bool progressAfterFinish = false;
};

FinishLog::FinishLog() : m_state(std::make_shared<State>()) {}

Zovo::HideService::Finish FinishLog::finish() const
{
    return [state = m_state](bool ok, const QString& message) {
        std::lock_guard lock(state->mutex);
        // Tested before the call is added, so only the first finish sets the time and later ones
        // leave it alone.
        if (state->calls.empty())
            state->firstAt = std::chrono::steady_clock::now();
        state->calls.push_back({ok, message, std::this_thread::get_id()});
        state->changed.notify_all();
    };
}

Zovo::HideService::Progress FinishLog::progress() const
{
    return [state = m_state](float value) {
        std::lock_guard lock(state->mutex);
        state->progress.push_back(value);
        if (!state->calls.empty())
            state->progressAfterFinish = true;
    };
}

bool FinishLog::waitFor(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_state->mutex);
    // The predicate is checked before sleeping, so a finish that came earlier returns at once, and
    // a spurious wakeup just waits on. On a timeout the result is false unless the count has been
    // reached by then.
    return m_state->changed.wait_for(lock, timeout, [&] { return int(m_state->calls.size()) >= count; });
}

int FinishLog::count() const
{
    std::lock_guard lock(m_state->mutex);
    return int(m_state->calls.size());
}

FinishLog::Call FinishLog::first() const
{
    // An operation that never finishes yields a failed call with a telling message instead of
    // hanging the test. waitFor has released the mutex when it returns, so it can be locked again
    // below, and since calls are never removed, the front is still there.
    if (!waitFor(1))
        return {false, QStringLiteral("<finish never called>"), {}};
    std::lock_guard lock(m_state->mutex);
    return m_state->calls.front();
}

std::vector<float> FinishLog::progressValues() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->progress;
}

bool FinishLog::progressAfterFinish() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->progressAfterFinish;
}

// With a first finish at 0 ms and this call at 150 ms it sleeps the remaining 250 ms; at 500 ms it
// does not sleep. If no finish comes within the limit of waitFor, it counts without settling.
int FinishLog::countAfterSettling() const
{
    if (waitFor(1)) {
        std::chrono::steady_clock::time_point firstAt;
        {
            // The time is copied out so that the mutex is free during the sleep. Held, it would
            // block the very late call this waits for.
            std::lock_guard lock(m_state->mutex);
            firstAt = m_state->firstAt;
        }
        std::this_thread::sleep_until(firstAt + settleTime);
    }
    return count();
}

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    return out << (outcome.ok ? "(true, \"" : "(false, \"") << outcome.message.toStdString() << "\")";
}

namespace EngineCalls {

Outcome hide(const std::shared_ptr<Zovo::HideTable>& table, const QString& path, const QString& password,
             const QString& label, FinishLog* log)
{
    FinishLog local;
    // A log passed in should be fresh for each operation: first() returns the earliest call it
    // holds, so a used log would give the old outcome at once, without waiting.
    FinishLog& used = log ? *log : local;
    Zovo::HideService::hideNewFile(table, QUrl::fromLocalFile(path), QString(), label, true, password,
                                   used.progress(), used.finish());
    const FinishLog::Call call = used.first();
    return {call.ok, call.message};
}

Outcome toggle(const std::shared_ptr<Zovo::HideTable>& table, const std::shared_ptr<Zovo::HideTableRowInfo>& row,
               const QString& password, FinishLog* log)
{
    FinishLog local;
    FinishLog& used = log ? *log : local;
    Zovo::HideService::changeFileStatus(table, row, password, used.progress(), used.finish());
    const FinishLog::Call call = used.first();
    return {call.ok, call.message};
}

Outcome hideFolder(const std::shared_ptr<Zovo::HideTable>& table, const QString& path, const QString& password,
                   const QString& label, FinishLog* log)
{
    FinishLog local;
    FinishLog& used = log ? *log : local;
    Zovo::HideService::hideNewFolder(table, QUrl::fromLocalFile(path), QStringLiteral("Folder"), label, true, password,
                                     used.progress(), used.finish());
    const FinishLog::Call call = used.first();
    return {call.ok, call.message};
}

Outcome toggleFolder(const std::shared_ptr<Zovo::HideTable>& table, const std::shared_ptr<Zovo::DetailInfo>& entry,
                     const QString& password, FinishLog* log)
{
    FinishLog local;
    FinishLog& used = log ? *log : local;
    Zovo::HideService::changeFolderStatus(table, entry, password, used.progress(), used.finish());
    const FinishLog::Call call = used.first();
    return {call.ok, call.message};
}

std::shared_ptr<Zovo::DetailInfo> folderEntry(const std::shared_ptr<Zovo::HideTable>& table, const QString& root,
                                             const QString& password)
{
    // Only the first child of an entry is asked for its root. Entries that are no folder, have no
    // children or whose first child carries no hideInfo are passed over, and a root that fails to
    // decrypt equals no path.
    for (const auto& entry : table->getDatailInfo(QStringLiteral("All Files"), password)) {
        if (!entry->isFolder || entry->children.isEmpty() || !entry->children.front()->hideInfo)
            continue;
        if (Zovo::HideService::decryptString(entry->children.front()->hideInfo->rootFolderPath(), password) == root)
            return entry;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Zovo::HideTableRowInfo>> rowsOf(const std::shared_ptr<Zovo::HideTable>& table,
                                                            const QString& path, bool listedOnly)
{
    // Uses the password currently set in HideService, not one from the caller, so after a lock the
    // rows of a path may not be found. Without a digest the result is empty, the same as for a
    // path with no rows.
    const std::optional<QString> digest = table->pathDigest(path, Zovo::HideService::password());
    if (!digest)
        return {};
    const auto rows = table->searchKey(
        selectRows(listedOnly ? QStringLiteral("\"MD5\" = ? AND \"isShow\" = 1")
                                                    : QStringLiteral("\"MD5\" = ?")),
        {*digest});
    return {rows.begin(), rows.end()};
}

std::shared_ptr<Zovo::HideTableRowInfo> rowOf(const std::shared_ptr<Zovo::HideTable>& table, const QString& path,
                                              bool listedOnly)
{
    const auto rows = rowsOf(table, path, listedOnly);
    // Duplicates give null rather than the first row, so a test expecting a single row notices
    // them.
    return rows.size() == 1 ? rows.front() : nullptr;
}

std::vector<std::shared_ptr<Zovo::HideTableRowInfo>> listedRows(const std::shared_ptr<Zovo::HideTable>& table)
{
    const auto rows = table->searchKey(selectRows(QStringLiteral("\"isShow\" = 1")));
    return {rows.begin(), rows.end()};
}

QStringList filesHoldingAny(const QString& root, const std::vector<QByteArray>& plains)
{
    constexpr qsizetype piece = 32;
    // Pieces by their first 8 bytes; a hit there is checked in full.
    std::unordered_multimap<quint64, QByteArray> pieces;
    for (const QByteArray& plain : plains) {
        // A plain of 10000 bytes gives pieces at 0, 4096 and 8192. One shorter than 32 bytes gives
        // none and is never found.
        for (qsizetype at = 0; at + piece <= plain.size(); at += 4096) {
            quint64 key = 0;
            // Copied because the offset need not be aligned for a quint64. Both sides are read in
            // the machine's own byte order, so equal bytes give equal keys.
            std::memcpy(&key, plain.constData() + at, sizeof key);
            pieces.emplace(key, plain.mid(at, piece));
        }
    }
    QStringList found;
    for (const QString& name : TestFiles::listFiles(root)) {
        const QByteArray bytes = TestFiles::readFile(QDir(root).filePath(name));
        bool holds = false;
        // Moves on one byte at a time, since content may sit behind a header of any length. The
        // bound keeps both the 8-byte key and the full comparison inside the file's bytes, and a
        // file shorter than 32 bytes is skipped.
        for (qsizetype at = 0; !holds && at + piece <= bytes.size(); ++at) {
            quint64 key = 0;
            std::memcpy(&key, bytes.constData() + at, sizeof key);
            // Different pieces may begin with the same 8 bytes, so every candidate under the key
            // is compared until one matches.
            const auto [first, last] = pieces.equal_range(key);
            for (auto it = first; it != last && !holds; ++it)
                holds = std::memcmp(bytes.constData() + at, it->second.constData(), piece) == 0;
        }
        if (holds)
            found << name;
    }
    return found;
}

QStringList filesHolding(const QString& root, const QByteArray& plain)
{
    return filesHoldingAny(root, {plain});
}

} // namespace EngineCalls
