#pragma once

#include <QByteArray>

#include <functional>
#include <vector>

namespace Zovo {

// The seam through which tests make file-layer calls fail, or act just before one. Every call of FileSystem, File and
// TempFile that touches the disk asks check() first; while nothing is armed or recorded that
// costs one atomic load.
// Thread-safety: safe from any thread; one mutex guards what is armed and recorded.
class FaultInjection {
public:
    FaultInjection() = delete;

    enum class Call {
        Any, // only in failCall: matches every kind
        Open,
        Close,
        Read,
        Write,
        Sync,
        Stat,
        MakeDir,
        RemoveDir,
        Unlink,
        Rename,
        Link,
        Chmod,
        ListDir,
        SyncFs,
        SetTimes,
    };
    struct Record {
        Call call;
        QByteArray path; // empty for calls on an open descriptor
        int injected;    // the errno handed back, 0 when the call went ahead
    };

    // The nth call of `call` (counted from 1, from now on) fails with `error` instead of running.
    // Several faults may be armed at once.
    static void failCall(Call call, int nth, int error);
    // Every call of `call` on exactly this path fails with `error`, until reset().
    static void failCallOn(Call call, const QByteArray& path, int error);
    // Runs `action` once, on the calling thread, just before the nth call of `call` (counted from
    // 1, from now on) on exactly this path goes ahead: how a test changes a file at a chosen
    // moment of an operation. The action may use the file layer itself.
    static void beforeCall(Call call, const QByteArray& path, int nth, std::function<void()> action);
    // Keeps a record of every call from now on.
    static void startRecording();
    static std::vector<Record> records();
    // Number of recorded calls of that kind (Any: of every kind).
    static int count(Call call);
    // Disarms every fault and drops the records.
    static void reset();

    // For the file layer: 0 to go ahead, else the errno to fail with.
    [[nodiscard]] static int check(Call call, const char* path = nullptr);
    static const char* name(Call call);
};

} // namespace Zovo
