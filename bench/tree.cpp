// Hiding and restoring a folder tree against cp -r. Run by hand:
//   bench_tree [folder] [files] [KiB per file] [rounds]      (defaults: the system temp folder, 5000, 4, 2)
// Builds a tree of pseudo-random files spread over 50 folders two levels deep (10 × 5), then per round
// times `cp -r` of it, hides it (the first round through HideService::hideNewFolder, later ones by
// hiding it again through HideService::changeFolderStatus) and restores it through
// HideService::changeFolderStatus, each until its finish, and checks the restored tree against
// the cp copy. Hiding and restoring make their results durable with one sync pass, so cp -r is
// also timed with a sync of its file system. Peak memory is the resident high mark from after
// the key derivation to the end of each operation; `bench_tree /tmp 16 65536 1` shows it for a
// tree of large files. Prints a RESULT line per figure for bench_all.

#include "BenchSupport.h"
#include "Waiter.h"

#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Zovo;
using namespace BenchSupport;

namespace {

bool writeTree(const QString& root, int files, qsizetype bytesPerFile)
{
    for (int i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/d%1/e%2").arg(i % 10).arg((i / 10) % 5);
        if (!QDir().mkpath(folder))
            return false;
        if (!writeRandomFile(folder + QStringLiteral("/f%1.bin").arg(i), bytesPerFile, 0x9e3779b97f4a7c15ull + i))
            return false;
    }
    return true;
}

QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

bool sameTrees(const QString& a, const QString& b)
{
    const QStringList files = filesBelow(a);
    if (files != filesBelow(b))
        return false;
    return std::all_of(files.begin(), files.end(),
                       [&](const QString& file) { return sameContents(a + '/' + file, b + '/' + file); });
}

std::shared_ptr<DetailInfo> treeEntry(const std::shared_ptr<HideTable>& table, const QString& password)
{
    for (const auto& entry : table->getDatailInfo("All Files", password, true))
        if (entry->isFolder)
            return entry;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5000;
    const qsizetype bytesPerFile = (argc > 3 ? std::max(0, std::atoi(argv[3])) : 4) * qsizetype(1024);
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2;
    QTemporaryDir dir(base + "/bench-tree-XXXXXX");
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a folder in %s\n", qPrintable(base));
        return 1;
    }
    const QString support = dir.filePath("support"), library = support + "/.Zovo";
    const QString tree = dir.filePath("user/tree"), copy = dir.filePath("copy");
    const QString password = "benchmark password";
    QDir().mkpath(support);

    const auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(support), library);
    if (table->state() != HideTable::State::Working)
        return 1;
    HideService::setHidePath(QUrl::fromLocalFile(library));
    std::printf("tree: %d files of %lld KiB in %s, %u hardware threads\n", files,
                static_cast<long long>(bytesPerFile / 1024), qPrintable(dir.path()), std::thread::hardware_concurrency());
    if (!writeTree(tree, files, bytesPerFile)) {
        std::fprintf(stderr, "cannot write the tree\n");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    (void)HideService::encryptString("warm up", password);
    std::printf("key derivation: %.0f ms; resident after it %.1f MiB\n", seconds(start) * 1000, statusMiB("VmRSS:"));

    auto settle = [&] { (void)FileSystem::syncFileSystem(dir.path()); };
    bool allSame = true;
    for (int round = 1; round <= rounds; ++round) {
        std::printf("-- round %d\n", round);
        settle();
        auto begin = std::chrono::steady_clock::now();
        if (!runProgram({QStringLiteral("cp"), QStringLiteral("-r"), tree, copy}).ok)
            return 1;
        const double cpTime = seconds(begin);
        if (FileSystem::syncFileSystem(copy) != 0)
            return 1;
        const double cpSyncTime = seconds(begin);
        settle();

        resetPeak();
        Waiter hiding;
        begin = std::chrono::steady_clock::now();
        if (round == 1)
            HideService::hideNewFolder(table, QUrl::fromLocalFile(tree), "Folder", "Documents", true, password, {},
                                       hiding.finish());
        else
            HideService::changeFolderStatus(table, treeEntry(table, password), password, {}, hiding.finish());
        const double hideCopyTime = seconds(begin);
        if (!hiding.wait()) {
            std::fprintf(stderr, "hiding failed: %s\n", qPrintable(hiding.message));
            return 1;
        }
        const double hideTime = seconds(begin);
        const double hidePeak = statusMiB("VmHWM:");
        settle();

        resetPeak();
        Waiter restoring;
        const auto entry = treeEntry(table, password);
        if (!entry)
            return 1;
        begin = std::chrono::steady_clock::now();
        HideService::changeFolderStatus(table, entry, password, {}, restoring.finish());
        const double restoreCopyTime = seconds(begin);
        if (!restoring.wait()) {
            std::fprintf(stderr, "restoring failed: %s\n", qPrintable(restoring.message));
            return 1;
        }
        const double restoreTime = seconds(begin);
        const double restorePeak = statusMiB("VmHWM:");
        const bool same = sameTrees(tree, copy);
        allSame = allSame && same;

        std::printf("cp -r              %8.3f s\n", cpTime);
        std::printf("cp -r + syncfs     %8.3f s\n", cpSyncTime);
        std::printf("%-18s %8.3f s   %.1f x cp -r   %.1f x cp -r + syncfs   peak %.1f MiB\n",
                    round == 1 ? "hide" : "hide again", hideTime, hideTime / cpTime, hideTime / cpSyncTime, hidePeak);
        std::printf("restore            %8.3f s   %.1f x cp -r   %.1f x cp -r + syncfs   peak %.1f MiB\n",
                    restoreTime, restoreTime / cpTime, restoreTime / cpSyncTime, restorePeak);
        std::printf("of which the copies (read, transform, write, rename): hide %.3f s, restore %.3f s\n",
                    hideCopyTime, restoreCopyTime);
        std::printf("restored tree %s\n", same ? "identical" : "DIFFERENT");
        const std::vector<std::pair<std::string, double>> refs = {{"cp_r", cpTime}, {"cp_r_sync", cpSyncTime}};
        const std::int64_t bytes = std::int64_t(files) * bytesPerFile;
        BenchSupport::printResult({.name = round == 1 ? "tree_hide" : "tree_hide_again", .seconds = hideTime,
                                   .refs = refs, .peakMiB = hidePeak, .bytes = bytes, .items = files});
        BenchSupport::printResult({.name = "tree_restore", .seconds = restoreTime, .refs = refs,
                                   .peakMiB = restorePeak, .bytes = bytes, .items = files});
        (void)FileSystem::removeTree(copy);
    }
    return allSame ? 0 : 1;
}
