#include "OffscreenTest.h"

#include "Utils/QuitSignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

class QuitSignalsTest : public QObject {
    Q_OBJECT

private slots:
    // Each signal becomes one request on the UI thread instead of ending the process.
    void terminateAndInterruptBecomeQuitRequests()
    {
        QuitSignals watcher;
        QVERIFY(watcher.isWatching());
        QSignalSpy requests(&watcher, &QuitSignals::quitRequested);

        QCOMPARE(std::raise(SIGTERM), 0);
        QCOMPARE(std::raise(SIGINT), 0);
        QTRY_COMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).at(0).toInt(), SIGTERM);
        QCOMPARE(requests.at(1).at(0).toInt(), SIGINT);
    }

    void handlersBeforeOursComeBack()
    {
        const auto handlerNow = [] {
            struct sigaction action = {};
            ::sigaction(SIGTERM, nullptr, &action);
            return action.sa_handler;
        };
        const auto before = std::signal(SIGTERM, SIG_IGN);
        {
            QuitSignals watcher;
            QVERIFY(handlerNow() != SIG_IGN);
        }
        QVERIFY(handlerNow() == SIG_IGN);
        std::signal(SIGTERM, before);
    }

    void onlyOneWatcherAtATime()
    {
        QuitSignals first;
        QuitSignals second;
        QVERIFY(first.isWatching());
        QVERIFY(!second.isWatching());
    }
};

QTEST_MAIN(QuitSignalsTest)
#include "QuitSignalsTest.moc"
