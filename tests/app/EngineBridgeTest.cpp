/*
 * Checks how EngineBridge moves work off the UI thread and brings results and callbacks back to
 * it. run() takes a receiver, the work and a handler for the result; onUiThread() wraps a function
 * so that a call from another thread reaches the receiver's side later. Delivery needs the test's
 * event loop, so each test first holds still to show that nothing has arrived, or lets events run
 * and then looks. Semaphores fix the order of threads where timing would otherwise decide.
 */
#include "OffscreenTest.h"

#include "Utils/EngineBridge.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

class EngineBridgeTest : public QObject {
    Q_OBJECT

private slots:
    // Lets work still running finish before the next test begins.
    void cleanup() { EngineBridge::waitForDone(); }

    void resultArrivesLaterOnTheUiThread()
    {
        QObject receiver;
        // Atomic because the worker writes it and the test thread reads it. deliveredOn can be a
        // plain pointer, being written on the test's own thread.
        std::atomic<QThread*> workedOn = nullptr;
        QThread* deliveredOn = nullptr;
        std::unique_ptr<int> delivered;

        // A move-only result travels without a copy.
        EngineBridge::run(
            &receiver,
            [&workedOn] {
                workedOn = QThread::currentThread();
                return std::make_unique<int>(42);
            },
            [&](std::unique_ptr<int> result) {
                deliveredOn = QThread::currentThread();
                delivered = std::move(result);
            });
        // Holds even if the work has already ended, since no event has been processed yet.
        QVERIFY(!delivered);

        QTRY_VERIFY(delivered);
        QCOMPARE(*delivered, 42);
        QCOMPARE(deliveredOn, QThread::currentThread());
        QVERIFY(workedOn.load() != QThread::currentThread());
    }

    void workWithoutResultReportsItsEnd()
    {
        QObject receiver;
        bool ended = false;
        EngineBridge::run(&receiver, [] {}, [&ended] { ended = true; });
        QTRY_VERIFY(ended);
    }

    // A screen closed while its work runs: the result is dropped, not delivered to freed memory.
    void receiverDestroyedBeforeTheResultGetsNothing()
    {
        // Keeps the work from ending until the receiver has been destroyed at the end of the inner
        // scope.
        QSemaphore release;
        std::atomic<bool> workDone = false;
        bool delivered = false;
        {
            auto receiver = std::make_unique<QObject>();
            EngineBridge::run(
                receiver.get(),
                [&] {
                    release.acquire();
                    workDone = true;
                    return 1;
                },
                [&delivered](int) { delivered = true; });
        }
        release.release();
        QTRY_VERIFY(workDone.load());
        // The order matters: first the work ends and its result is on its way, then the loop gets
        // the chance to deliver it. Without both steps the last check would pass without testing
        // anything.
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!delivered);
    }

    // A slow list load started first must not hold back the answer of a quick check after it.
    void resultsArriveInOrderOfCompletion()
    {
        QObject receiver;
        QSemaphore slowMayEnd;
        QStringList order;
        EngineBridge::run(
            &receiver,
            [&slowMayEnd] {
                // Blocks until the handler of the quick work runs. If results had to wait for
                // their turn by start, or the second work for the first to end, neither would
                // arrive and the comparison would time out.
                slowMayEnd.acquire();
                return QStringLiteral("slow");
            },
            [&order](QString name) { order << name; });
        EngineBridge::run(&receiver, [] { return QStringLiteral("quick"); },
                          [&order, &slowMayEnd](QString name) {
                              order << name;
                              slowMayEnd.release();
                          });
        QTRY_COMPARE(order, (QStringList{QStringLiteral("quick"), QStringLiteral("slow")}));
    }

    // Engine callbacks (finish, progress) fire on the engine's threads.
    void callbackFromAnotherThreadRunsOnTheUiThread()
    {
        QObject receiver;
        QList<std::pair<bool, QString>> finishes;
        QThread* ranOn = nullptr;
        const std::function<void(bool, QString)> finish =
            EngineBridge::onUiThread(&receiver, [&](bool ok, const QString& message) {
                ranOn = QThread::currentThread();
                finishes.append({ok, message});
            });

        std::thread engine([finish] { finish(false, QStringLiteral("copy fail")); });
        engine.join();
        // The engine thread has ended, yet the call is merely queued: it runs when the loop does,
        // in the next check.
        QVERIFY(finishes.isEmpty());

        QTRY_COMPARE(finishes.size(), 1);
        QCOMPARE(finishes.front(), std::make_pair(false, QStringLiteral("copy fail")));
        QCOMPARE(ranOn, QThread::currentThread());
    }

    void callbackForADestroyedReceiverIsDropped()
    {
        int calls = 0;
        std::function<void(int)> progress;
        {
            QObject receiver;
            progress = EngineBridge::onUiThread(&receiver, [&calls](int) { ++calls; });
            // This call is made while the receiver lives but is still queued when it is destroyed;
            // progress(2) below comes after its end. Both must be dropped, so calls stays 0.
            std::thread engine([progress] { progress(1); });
            engine.join();
        }
        std::thread engine([progress] { progress(2); });
        engine.join();
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(EngineBridgeTest)
#include "EngineBridgeTest.moc"
