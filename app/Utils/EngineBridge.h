#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// Takes long library work (hide, restore, list loads, label deletion, every passcode check and
// other key derivation) off the UI thread and hands its outcome back there.
//
// Contract: a result or a call is delivered on the UI thread, later than the call that set it
// up, and only while its receiver still exists; once the receiver is gone it is dropped, never
// delivered to a dead object. Results arrive in the order their work completes, not the order it
// was started. Nothing here ever waits for the UI thread, and nothing run on the UI thread
// waits for work.
//
// Thread-safety: run() and onUiThread() are called on the UI thread (the receiver is watched
// from there). The callable onUiThread() returns may be copied and called on any thread.
class EngineBridge {
public:
    EngineBridge() = delete;

    // The workers the work runs on.
    static QThreadPool& pool();

    // Runs work() on a worker, then then(result) on the UI thread; for work returning nothing,
    // then(). Both are moved, never copied, so they may own move-only state.
    template<class Work, class Then>
    static void run(QObject* receiver, Work work, Then then)
    {
        QPointer<QObject> guard(receiver);
        start([guard = std::move(guard), work = std::move(work), then = std::move(then)]() mutable {
            if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
                work();
                deliver([guard = std::move(guard), then = std::move(then)]() mutable {
                    if (guard)
                        then();
                });
            } else {
                deliver([guard = std::move(guard), then = std::move(then), result = work()]() mutable {
                    if (guard)
                        then(std::move(result));
                });
            }
        });
    }

    // A callback for the engine's threads (finish, progress): calling it anywhere posts
    // fn(arguments) to the UI thread, where it runs if the receiver still exists. It only posts,
    // so it may be called while the engine holds its queues.
    template<class Fn>
    static auto onUiThread(QObject* receiver, Fn fn)
    {
        return [guard = QPointer<QObject>(receiver), fn = std::move(fn)](auto... arguments) {
            deliver([guard, fn, arguments...]() mutable {
                if (guard)
                    fn(std::move(arguments)...);
            });
        };
    }

    // Waits until no work is left; for the end of main() and for tests, never on a live UI.
    static void waitForDone();

private:
    // Qt hands work to a worker and results back under its own locks, which ThreadSanitizer can't
    // see (Qt is built without it): these say the same hand-offs to it, keyed by the queue the
    // work goes through. Nothing in other builds.
    static void handOff(const void* queue);
    static void takeOver(const void* queue);

    template<class F>
    class Task final : public QRunnable {
    public:
        explicit Task(F f) : m_f(std::move(f)) {}
        void run() override
        {
            takeOver(&pool());
            m_f();
            handOff(&pool());
        }

    private:
        F m_f;
    };

    template<class F>
    static void start(F f)
    {
        auto task = std::make_unique<Task<F>>(std::move(f));
        handOff(&pool());
        // The pool owns and deletes the task once it has run.
        pool().start(task.release());
    }

    template<class F>
    static void deliver(F f)
    {
        // The application object lives on the UI thread for as long as anything can be delivered.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        handOff(app);
        QMetaObject::invokeMethod(
            app,
            [app, f = std::move(f)]() mutable {
                takeOver(app);
                f();
            },
            Qt::QueuedConnection);
    }
};
