// What the window adds to hiding a batch. Run by hand:
//   bench_add_page [folder] [files] [rounds]    (defaults: the system temp folder, 1000, 2)
// Writes `files` small files (4 KiB) and hides them into "All Files" two ways, each into a fresh
// library: through the add page (dropped on it, until the batch has reported and the category's
// list is loaded as the item page loads it), and through the engine alone (hideNewFile for each
// file in turn on one thread, until every finish has come, then the same list load). Also the
// longest time the UI thread went without handling events during the drop. Prints a RESULT
// line per figure for bench_all.

#include "BenchSupport.h"
#include "Waiter.h"

#include "Controller/RootAddViewController.h"
#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Model/LabelInfo.h"
#include "Service/CategoryService.h"
#include "Service/HideService.h"
#include "Utils/EngineBridge.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

using namespace BenchSupport;
using Zovo::HideService;

namespace {

const QString kPassword = QStringLiteral("bench password");
constexpr std::int64_t kFileSize = 4096;

// A fresh library under `root` with `count` files to hide beside it.
struct Round {
    QString support;
    std::shared_ptr<Zovo::HideTable> table;
    QList<QUrl> files;
};

// Points the engine at the round's library.
void use(const Round& round)
{
    HideService::setHidePath(QUrl::fromLocalFile(QDir(round.support).filePath(QStringLiteral(".Zovo"))));
    HideService::setHideLabelPath(QUrl::fromLocalFile(QDir(round.support).filePath(QStringLiteral("HideKind.plist"))));
}

bool prepare(const QString& root, int count, Round& round)
{
    round.support = QDir(root).filePath(QStringLiteral("support"));
    const QString library = QDir(round.support).filePath(QStringLiteral(".Zovo"));
    const QString user = QDir(root).filePath(QStringLiteral("user"));
    if (!QDir().mkpath(library) || !QDir().mkpath(user))
        return false;
    use(round);
    if (!HideService::createLabelPlist(kPassword).ok)
        return false;
    round.table = std::make_shared<Zovo::HideTable>(QUrl::fromLocalFile(round.support), library);
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/note %2.txt").arg(user).arg(i, 5, 10, QLatin1Char('0'));
        if (!writeRandomFile(path, kFileSize, 0x1234 + i))
            return false;
        round.files.append(QUrl::fromLocalFile(path));
    }
    return true;
}

std::shared_ptr<Zovo::CategoryInfo> allFiles(Zovo::HideTable& table)
{
    for (const auto& category : Zovo::CategoryService::getCatgory(table, kPassword)) {
        if (category->labelInfo->id == 0)
            return category;
    }
    return nullptr;
}

// The engine alone: every file in turn on one thread, then the list.
double engineRun(Round& round, int& listed)
{
    const auto start = std::chrono::steady_clock::now();
    std::mutex mutex;
    std::condition_variable allDone;
    int finished = 0;
    std::thread worker([&] {
        for (const QUrl& file : round.files) {
            HideService::hideNewFile(round.table, file, QString(), QStringLiteral("Documents"), true, kPassword,
                                     [](float) {},
                                     [&](bool, const QString&) {
                                         std::lock_guard lock(mutex);
                                         ++finished;
                                         allDone.notify_all();
                                     });
        }
    });
    {
        std::unique_lock lock(mutex);
        allDone.wait(lock, [&] { return finished == round.files.size(); });
    }
    worker.join();
    listed = int(round.table->getDatailInfo(QStringLiteral("All Files"), kPassword, true).size());
    return seconds(start);
}

struct WindowRun {
    double seconds = -1;
    double longestStall = 0;
    int listed = 0;
};

// Dropped on the add page, until the report and the list of the category are in.
WindowRun windowRun(Round& round)
{
    RootAddViewController page;
    page.setHideTable(round.table);
    page.setCurrentCateogry(allFiles(*round.table));
    page.resize(600, 480);
    page.show();
    QCoreApplication::processEvents();

    WindowRun result;
    QEventLoop loop;
    QObject::connect(&page, &RootAddViewController::batchEnded, [&](const HideBatch::Report& report) {
        if (report.failures.size() > 0)
            std::fprintf(stderr, "%lld items failed\n", static_cast<long long>(report.failures.size()));
        // The item page's load: on a worker, handed back to the UI thread.
        EngineBridge::run(
            &page, [table = round.table] { return table->getDatailInfo(QStringLiteral("All Files"), kPassword, true); },
            [&](const QList<std::shared_ptr<Zovo::DetailInfo>>& list) {
                result.listed = int(list.size());
                loop.quit();
            });
    });
    QTimer::singleShot(std::chrono::minutes(10), &loop, &QEventLoop::quit);
    StallMeter stalls;
    const auto start = std::chrono::steady_clock::now();
    stalls.start();
    page.processURL(round.files);
    loop.exec();
    result.seconds = seconds(start);
    result.longestStall = stalls.longest();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int files = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 2;
    HideService::setPassword(kPassword);

    bool ok = true;
    for (int r = 0; r < rounds; ++r) {
        QTemporaryDir engineDir(QDir(folder).filePath(QStringLiteral("bench-add-page-XXXXXX")));
        QTemporaryDir windowDir(QDir(folder).filePath(QStringLiteral("bench-add-page-XXXXXX")));
        Round engine, window;
        if (!engineDir.isValid() || !windowDir.isValid() || !prepare(engineDir.path(), files, engine)
            || !prepare(windowDir.path(), files, window)) {
            std::fprintf(stderr, "could not prepare the files\n");
            return 1;
        }
        int engineListed = 0;
        double engineSeconds = 0;
        WindowRun shown;
        // Each starts on a clean disk: what preparing wrote is not theirs to flush.
        const auto runEngine = [&] {
            ::sync();
            use(engine);
            engineSeconds = engineRun(engine, engineListed);
        };
        const auto runWindow = [&] {
            ::sync();
            use(window);
            shown = windowRun(window);
        };
        // Alternate which goes first, so neither always meets a warm or a busy disk.
        if (r % 2 == 0) {
            runEngine();
            runWindow();
        } else {
            runWindow();
            runEngine();
        }
        EngineBridge::waitForDone();
        if (engineListed != files || shown.listed != files) {
            std::fprintf(stderr, "listed %d (engine) and %d (window) of %d\n", engineListed, shown.listed, files);
            ok = false;
        }
        std::printf("round %d: window %.3f s, engine %.3f s, overhead %.1f %%, longest UI stall %.3f s\n", r + 1,
                    shown.seconds, engineSeconds, 100.0 * (shown.seconds / engineSeconds - 1), shown.longestStall);
        printResult({.name = "add_page_drop", .seconds = shown.seconds, .refs = {{"engine", engineSeconds}},
                     .items = files});
        printResult({.name = "add_page_drop_ui_stall", .seconds = shown.longestStall, .items = files});
    }
    HideService::setPassword(QString());
    return ok ? 0 : 1;
}
