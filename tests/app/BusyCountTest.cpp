#include "OffscreenTest.h"

#include "Utils/BusyCount.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>
#include <thread>

class BusyCountTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCOMPARE(BusyCount::count(), 0); }

    // Two overlapping operations: the first to end must not clear the other's busy state.
    void overlappingOperationsKeepItBusyUntilTheLastEnds()
    {
        QSignalSpy busy(BusyCount::instance(), &BusyCount::busyChanged);
        QSignalSpy counts(BusyCount::instance(), &BusyCount::countChanged);

        BusyCount::Token hide = BusyCount::raise();
        BusyCount::Token restore = BusyCount::raise();
        QCOMPARE(BusyCount::count(), 2);

        hide.release();
        QVERIFY(BusyCount::isBusy());
        QVERIFY(!hide.holds());
        hide.release(); // a second release lowers nothing
        QCOMPARE(BusyCount::count(), 1);

        restore = BusyCount::Token(); // replacing a token ends the operation it held
        QVERIFY(!BusyCount::isBusy());

        QCOMPARE(counts.size(), 4);
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy.at(0).at(0).toBool(), true);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
    }

    void movedTokenLowersOnce()
    {
        BusyCount::Token first = BusyCount::raise();
        {
            BusyCount::Token moved = std::move(first);
            QVERIFY(!first.holds());
            QCOMPARE(BusyCount::count(), 1);
        }
        QCOMPARE(BusyCount::count(), 0);
    }

    // An engine's last finish drops the shared token on its own thread: the count follows on the
    // UI thread, where the signals are emitted.
    void tokenDroppedOnAWorkerLowersOnTheUiThread()
    {
        auto token = std::make_shared<BusyCount::Token>(BusyCount::raise());
        QThread* emittedOn = nullptr;
        connect(BusyCount::instance(), &BusyCount::busyChanged, this,
                [&emittedOn](bool) { emittedOn = QThread::currentThread(); });

        std::thread worker([token = std::move(token)]() mutable { token.reset(); });
        worker.join();

        QTRY_VERIFY(!BusyCount::isBusy());
        QCOMPARE(emittedOn, QThread::currentThread());
        disconnect(BusyCount::instance(), nullptr, this, nullptr);
    }

    void refusalIsAnnounced()
    {
        QSignalSpy refused(BusyCount::instance(), &BusyCount::refused);
        BusyCount::refuse();
        QCOMPARE(refused.size(), 1);
    }

    void refusalWhileBusy()
    {
        QVERIFY(!BusyCount::refuseIfBusy());
        QSignalSpy refused(BusyCount::instance(), &BusyCount::refused);
        BusyCount::Token token = BusyCount::raise();
        QVERIFY(BusyCount::refuseIfBusy());
        QCOMPARE(refused.size(), 1);
    }
};

QTEST_MAIN(BusyCountTest)
#include "BusyCountTest.moc"
