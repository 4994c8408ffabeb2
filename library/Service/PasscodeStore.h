#pragma once

#include "Model/Result.h"
#include "Platform/FileSystem.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <mutex>
#include <optional>

namespace Zovo {

// The passcode store's file at PasscodeService::plistPath() and its previous copy beside it
// ("<store>.previous"): found, read and opened with the store password, sealed and written.
// Every write puts the new store in both, the current one first, so that one damaged file can't
// take the wrapped data password with it.
// Thread-safety: safe from any thread; whoever reads, changes and writes the store holds
// writerMutex() throughout.
class PasscodeStore {
public:
    PasscodeStore() = delete;

    // The store is a few short texts; anything much larger is not ours.
    static constexpr std::int64_t maxBytes = 1 << 20;

    enum class Status { Ok, Missing, Undecryptable, NoDictionary };

    struct Contents {
        Status status = Status::Missing;
        QVariantMap dictionary;
    };

    // The store the readers go by: the current one, or its previous copy while the current one
    // can't be read. Only the current one is ever rewritten.
    struct Usable {
        Contents store;
        bool previous = false;
    };

    // Serialises every read-modify-write of the store in this process, so that a hint update can
    // never write back a dictionary read before a passcode change and lose the data password.
    static std::mutex& writerMutex();

    // The path text of the store; none while the path is unset: "" would be the working folder.
    [[nodiscard]] static std::optional<QString> path();
    [[nodiscard]] static std::optional<QString> previousPath();

    // The dictionary sealed in the bytes; status tells why there is none.
    [[nodiscard]] static std::optional<QVariantMap> open(const QByteArray& bytes, Status& status);
    // A file that is there but can't be read whole counts as damaged, not as missing.
    static Contents read(const std::optional<QString>& path);
    // The current store.
    static Contents read();
    // The current store, else its previous copy; prints the one console line of the readers,
    // which never carries anything read from the store.
    static Usable readUsable();

    [[nodiscard]] static std::optional<QByteArray> seal(const QVariantMap& dictionary);
    // The previous copy follows the current store.
    [[nodiscard]] static int writePrevious(const QByteArray& sealed,
                                           FileSystem::Replace replace = FileSystem::Replace::Yes);
    // Replaces the whole store through a synced temporary file, so an interruption leaves either
    // the old store or the new one, then its previous copy.
    [[nodiscard]] static Result write(const QVariantMap& dictionary);
};

} // namespace Zovo
