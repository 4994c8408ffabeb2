// Hiding and restoring a folder tree against cp -r. Run by hand:
//   bench_tree [folder] [files] [KiB per file] [rounds]      (defaults: the system temp folder, 5000, 4, 2)
// Builds a tree of pseudo-random files spread over 50 folders two levels deep (10 × 5), then per round
// times what hiding does done with plain tools on a copy of it: `cp -r` elsewhere, a sync of the
// file system, `rm -r` of the source. Then it hides the tree (the first round through
// HideService::hideNewFolder, later ones by hiding it again through HideService::changeFolderStatus)
// and restores it through HideService::changeFolderStatus, each until its finish, and checks the
// restored tree against the cp copy. Hide and restore are each set against that plain-tools
// reference, which moves the same files as durably, each step reading its files just before it
// so that all start from a warm cache; the CPU time each used is shown too, as other
// work on the machine stretches wall times far more. Peak memory is the resident high mark from
// after the key derivation to the end of each operation; `bench_tree /tmp 16 65536 1` shows it for
// a tree of large files. Ends with the median ratios over the rounds, as single rounds on a shared
// disk vary by tens of percent. Prints a RESULT line per figure for bench_all.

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
    const QString tree = dir.filePath("user/tree"), copy = dir.filePath("copy"), source = dir.filePath("source");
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
    std::vector<double> hideRatios, restoreRatios; // each against its round's plain tools
    for (int round = 1; round <= rounds; ++round) {
        std::printf("-- round %d\n", round);
        // The plain tools' source: a copy of the tree, on disk as the tree is before it is hidden.
        if (!runProgram({QStringLiteral("cp"), QStringLiteral("-r"), tree, source}).ok)
            return 1;
        settle();
        warm(source);
        const double toolsCpuBefore = cpuSeconds(true) + cpuSeconds();
        auto begin = std::chrono::steady_clock::now();
        if (!runProgram({QStringLiteral("cp"), QStringLiteral("-r"), source, copy}).ok)
            return 1;
        const double cpTime = seconds(begin);
        if (FileSystem::syncFileSystem(copy) != 0)
            return 1;
        const double cpSyncTime = seconds(begin);
        if (!runProgram({QStringLiteral("rm"), QStringLiteral("-r"), source}).ok)
            return 1;
        const double toolsTime = seconds(begin);
        const double toolsCpu = cpuSeconds(true) + cpuSeconds() - toolsCpuBefore;
        settle();
        warm(tree);

        resetPeak();
        Waiter hiding;
        double cpuBefore = cpuSeconds();
        begin = std::chrono::steady_clock::now();
        if (round == 1)
            HideService::hideNewFolder(table, QUrl::fromLocalFile(tree), "Folder", "Documents", true, password, {},
                                       hiding.finish());
        else
            HideService::changeFolderStatus(table, treeEntry(table, password), password, {}, hiding.finish());
        if (!hiding.wait()) {
            std::fprintf(stderr, "hiding failed: %s\n", qPrintable(hiding.message));
            return 1;
        }
        const double hideTime = seconds(begin);
        const double hideCpu = cpuSeconds() - cpuBefore;
        const double hidePeak = statusMiB("VmHWM:");
        settle();
        warm(library);

        resetPeak();
        Waiter restoring;
        const auto entry = treeEntry(table, password);
        if (!entry)
            return 1;
        cpuBefore = cpuSeconds();
        begin = std::chrono::steady_clock::now();
        HideService::changeFolderStatus(table, entry, password, {}, restoring.finish());
        if (!restoring.wait()) {
            std::fprintf(stderr, "restoring failed: %s\n", qPrintable(restoring.message));
            return 1;
        }
        const double restoreTime = seconds(begin);
        const double restoreCpu = cpuSeconds() - cpuBefore;
        const double restorePeak = statusMiB("VmHWM:");
        const bool same = sameTrees(tree, copy);
        allSame = allSame && same;

        std::printf("%-30s %8.3f s\n", "cp -r", cpTime);
        std::printf("%-30s %8.3f s\n", "cp -r + syncfs", cpSyncTime);
        std::printf("%-30s %8.3f s\n", "cp -r + syncfs + rm -r (tools)", toolsTime);
        std::printf("%-30s %8.3f s   %.2f x tools   %.1f x cp -r   peak %.1f MiB\n", round == 1 ? "hide" : "hide again",
                    hideTime, hideTime / toolsTime, hideTime / cpTime, hidePeak);
        std::printf("%-30s %8.3f s   %.2f x tools   %.1f x cp -r   peak %.1f MiB\n", "restore", restoreTime,
                    restoreTime / toolsTime, restoreTime / cpTime, restorePeak);
        std::printf("CPU time (user + system, every thread): tools %.3f s, %s %.3f s, restore %.3f s\n", toolsCpu,
                    round == 1 ? "hide" : "hide again", hideCpu, restoreCpu);
        std::printf("restored tree %s\n", same ? "identical" : "DIFFERENT");
        hideRatios.push_back(hideTime / toolsTime);
        restoreRatios.push_back(restoreTime / toolsTime);
        const std::vector<std::pair<std::string, double>> refs = {
            {"cp_r", cpTime}, {"cp_r_sync", cpSyncTime}, {"cp_r_sync_rm", toolsTime}};
        const std::int64_t bytes = std::int64_t(files) * bytesPerFile;
        BenchSupport::printResult({.name = round == 1 ? "tree_hide" : "tree_hide_again", .seconds = hideTime,
                                   .refs = refs, .peakMiB = hidePeak, .bytes = bytes, .items = files});
        BenchSupport::printResult({.name = "tree_restore", .seconds = restoreTime, .refs = refs,
                                   .peakMiB = restorePeak, .bytes = bytes, .items = files});
        (void)FileSystem::removeTree(copy);
    }
    std::printf("-- median over %d rounds: hide %.2f x tools, restore %.2f x tools\n", rounds, median(hideRatios),
                median(restoreRatios));
    return allSame ? 0 : 1;
}
