// The item page with a large library, as a person uses it. Run by hand:
//   bench_item_page [items] [rounds]      (defaults: 10000, 3)
// Records `items` rows in a real database (nine in ten files hidden on their own, the rest in
// trees of 100), then per round: lock, unlock (checkPasscode on a real passcode store) and show
// "All Files" on the item page until its list is painted (cold: the keys as the unlock leaves
// them), show it again (warm), type one search letter that keeps every entry and one that keeps
// none (each until painted), and scroll through every row three rows at a time, painting each
// step. Drawn offscreen, in the page's own size.

#include "BenchSupport.h"
#include "ItemListFixture.h"
#include "ScratchStore.h"

#include "Controller/RootWatchViewController.h"
#include "DataSource/WatchDetailCategoryDD.h"
#include "View/OutlineView.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Model/LabelInfo.h"
#include "Platform/Bundle.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace Zovo;
using namespace BenchSupport;

namespace {

const QString passcode = QStringLiteral("benchmark passcode");
constexpr int treeSize = 100;
const char* const words[] = {"report", "Invoice", "holiday", "Zebra", "\u00e9t\u00e9", "notes", "draft", "scan"};

bool writeLibrary(HideTable& table, int items)
{
    const int treeRows = (items / 10) / treeSize * treeSize;
    QList<std::shared_ptr<DetailInfo>> entries;
    for (int tree = 0; tree < treeRows / treeSize; ++tree) {
        QList<std::pair<qint64, QString>> files;
        for (int i = 0; i < treeSize; ++i) {
            const int id = tree * treeSize + i;
            files.append({id, QStringLiteral("part %1/photo %2.jpg").arg(i % 7).arg(id)});
        }
        entries << ItemListFixture::folder(QStringLiteral("/home/someone/Projects/tree %1").arg(tree), files, true,
                                           passcode);
    }
    for (int id = treeRows; id < items; ++id) {
        const QString name = QStringLiteral("%1 %2 final version.pdf").arg(QString::fromUtf8(words[id % 8])).arg(id);
        entries << ItemListFixture::file(id, QStringLiteral("/home/someone/Documents/folder %1/%2").arg(id % 97).arg(name),
                                         id % 3 != 0, passcode);
    }
    // The library's digest key is made before the transaction, by the first digest.
    if (!table.labelDigest(QStringLiteral("Documents"), passcode))
        return false;
    return ItemListFixture::store(table, entries, passcode);
}

// Runs until the page's list has arrived, then paints the page once.
double showList(RootWatchViewController& page)
{
    QSignalSpy loaded(&page, &RootWatchViewController::listLoaded);
    const auto start = std::chrono::steady_clock::now();
    page.initData(true);
    while (loaded.isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    page.repaint();
    return seconds(start);
}

double type(RootWatchViewController& page, QLineEdit& search, const QString& text)
{
    const auto start = std::chrono::steady_clock::now();
    search.setText(text);
    page.searchAction(&search);
    page.repaint();
    return seconds(start);
}

// The load's two steps off the UI thread, timed on their own with the keys cached.
std::pair<double, double> loadSteps(const std::shared_ptr<HideTable>& table, const QString& password)
{
    auto start = std::chrono::steady_clock::now();
    const auto list = table->getDatailInfo(QStringLiteral("All Files"), password, false);
    const double query = seconds(start);
    start = std::chrono::steady_clock::now();
    const ItemEntry::List entries = ItemEntry::fromList(list, password);
    return {query, seconds(start)};
}

struct Scroll {
    int frames = 0;
    double slowest = 0;
    double mean = 0;
};

Scroll scrollThrough(OutlineView& view)
{
    Scroll result;
    QScrollBar* bar = view.verticalScrollBar();
    const int step = 3 * 44;
    double total = 0;
    for (int value = 0; value <= bar->maximum(); value += step) {
        const auto start = std::chrono::steady_clock::now();
        bar->setValue(value);
        view.viewport()->repaint();
        const double frame = seconds(start);
        total += frame;
        result.slowest = std::max(result.slowest, frame);
        ++result.frames;
    }
    result.mean = result.frames ? total / result.frames : 0;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int items = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir dir;
    QString support, library;
    if (!makeScratchLibrary(dir, passcode, support, library))
        return 1;
    Bundle::setRoot(QStringLiteral(":/")); // the page's texts and looks
    {
        HideTable table(QUrl::fromLocalFile(support), library);
        if (table.state() != HideTable::State::Working || !writeLibrary(table, items)) {
            std::fprintf(stderr, "cannot write the rows\n");
            return 1;
        }
    }

    const auto all = std::make_shared<CategoryInfo>(QList<std::shared_ptr<DetailInfo>>(), QStringLiteral("All Files"),
                                                    std::make_shared<LabelInfo>(0, QStringLiteral("All Files"), false));
    RootWatchViewController page;
    page.resize(1000, 700);
    page.setCurrentCateogry(all);
    page.show();
    QLineEdit search;
    bool complete = true;
    for (int round = 1; round <= rounds; ++round) {
        HideService::setPassword(QString()); // locked: every cached key wiped
        auto start = std::chrono::steady_clock::now();
        if (!PasscodeService::checkPasscode(passcode))
            return 1;
        const QString kept = PasscodeService::getOPassword(passcode).value_or(QString());
        HideService::setPassword(kept.isEmpty() ? passcode : kept);
        const double unlock = seconds(start);
        page.setHideTable(std::make_shared<HideTable>(QUrl::fromLocalFile(support), library));
        type(page, search, QString());

        const double cold = showList(page);
        const int shown = page.detailDD()->rowCount();
        const double warm = showList(page);
        const auto [query, prepare] = loadSteps(page.hideTable(), HideService::password());
        const double every = type(page, search, QStringLiteral("r"));
        const int kept1 = page.detailDD()->rowCount();
        const double none = type(page, search, QStringLiteral("q"));
        complete = complete && kept1 == shown && page.detailDD()->rowCount() == 0;
        type(page, search, QString());
        const Scroll scroll = scrollThrough(*page.detailTableView());

        std::printf("-- round %d: %d top-level rows\n", round, shown);
        std::printf("unlock                          %8.1f ms\n", unlock * 1000);
        std::printf("list shown, first after unlock  %8.1f ms (unlock to list: %.1f ms)\n", cold * 1000,
                    (unlock + cold) * 1000);
        std::printf("list shown again                %8.1f ms (list read %.1f ms, names and keys %.1f ms)\n",
                    warm * 1000, query * 1000, prepare * 1000);
        std::printf("one letter, every row kept      %8.1f ms\n", every * 1000);
        std::printf("one letter, no row kept         %8.1f ms\n", none * 1000);
        std::printf("scroll, %d frames               slowest %.2f ms, mean %.2f ms\n", scroll.frames,
                    scroll.slowest * 1000, scroll.mean * 1000);
        printResult({.name = "item_page_shown_cold", .seconds = cold, .items = items});
        printResult({.name = "item_page_unlock_to_shown", .seconds = unlock + cold, .items = items});
        printResult({.name = "item_page_shown_warm", .seconds = warm, .items = items});
        printResult({.name = "item_page_search_letter", .seconds = std::max(every, none), .items = items});
        printResult({.name = "item_page_scroll_slowest_frame", .seconds = scroll.slowest, .items = scroll.frames});
    }
    HideService::setPassword(QString());
    return complete ? 0 : 1;
}
