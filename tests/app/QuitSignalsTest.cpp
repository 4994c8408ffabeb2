#include "BundleRoot.h"
#include "EngineCalls.h"
#include "OffscreenTest.h"
#include "PrivateHome.h"
#include "TempLibrary.h"

#include "AppDelegate.h"
#include "Utils/BusyCount.h"
#include "Utils/HideBatch.h"
#include "Utils/QuitSignals.h"
#include "Utils/SettingInfo.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <optional>

namespace {

// The lines the application writes to the console, counted by text.
QStringList& consoleLines()
{
    static QStringList lines;
    return lines;
}

void recordConsole(QtMsgType, const QMessageLogContext&, const QString& text)
{
    consoleLines() << text;
}

} // namespace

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

    // Last: runs the application's own event loop. A logout's SIGTERM while a file is being
    // hidden is neither refused for good nor allowed to cut the copy: the application says once
    // that it will quit, and quits when the file is hidden, whole.
    void terminateDuringAHideQuitsOnceTheFileIsHidden()
    {
        PrivateHome home;
        QVERIFY(home.start());
        BundleRoot bundle;
        TempLibrary library;
        QVERIFY(library.isValid());
        AppDelegate delegate(AppDelegate::Openers(), [] { return true; });
        QuitSignals watcher;
        // As the program wires them.
        connect(&watcher, &QuitSignals::quitRequested, &delegate, &AppDelegate::quitWhenIdle);

        const QByteArray bytes = TestFiles::randomBytes(96 << 20);
        const QUrl file = library.write(QStringLiteral("large.bin"), bytes);
        // Every callback below goes with the delegate, at the end of this test.
        std::optional<HideBatch::Report> report;
        bool reportedBeforeQuit = false;
        QList<bool> busyAtSignal;
        connect(qApp, &QCoreApplication::aboutToQuit, &delegate, [&] { reportedBeforeQuit = report.has_value(); });
        connect(&watcher, &QuitSignals::quitRequested, &delegate, [&] { busyAtSignal << BusyCount::isBusy(); });
        HideBatch::start(&delegate, {HideBatch::hideItem(library.table, file, QStringLiteral("All Files"))},
                         [&report](const HideBatch::Report& done) { report = done; });

        consoleLines().clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordConsole);
        QCOMPARE(std::raise(SIGTERM), 0);
        QCOMPARE(std::raise(SIGINT), 0);
        QTimer::singleShot(120000, &delegate, [] { QCoreApplication::exit(1); }); // never hang the suite
        const int status = QCoreApplication::exec();
        qInstallMessageHandler(previous);

        QCOMPARE(busyAtSignal, QList<bool>({true, true}));
        QCOMPARE(status, 0);
        QVERIFY(reportedBeforeQuit);
        QVERIFY(report && report->ok());
        QCOMPARE(consoleLines().count(SettingInfo::valueOf(QStringLiteral("Quit when done"))), 1);
        QVERIFY(!QFileInfo::exists(file.toLocalFile()));
        const auto row = EngineCalls::rowOf(library.table, file.toLocalFile());
        QVERIFY(row && row->state());
        QCOMPARE(EngineCalls::toggle(library.table, row, TempLibrary::password), (Outcome{true, QString()}));
        QVERIFY(TestFiles::readFile(file.toLocalFile()) == bytes);
    }
};

QTEST_MAIN(QuitSignalsTest)
#include "QuitSignalsTest.moc"
