// Hiding and restoring one large file against cp. Run by hand:
//   bench_hide_restore [folder] [size in MiB] [rounds]      (defaults: the system temp folder, 1024, 2)
// Writes a file of pseudo-random bytes, then per round times cp of it, hides it through
// HideService::hideNewFile and restores it through HideService::changeFileStatus, each until
// its finish, and checks the restored file against the cp copy. Hiding and restoring make their
// results durable (fsync) and remove the source, so cp is also timed with an fsync, and that again
// with rm of its source (a copy of the file, on disk as the file is); hide and restore are set
// against the latter. Each timed step's input is read just before it, so all start from a warm
// cache. Peak memory is the resident high mark from after the key derivation to the
// end of each operation. When age is installed, each
// round also encrypts the same file to a recipient key with it and decrypts it back (its peak is
// the child's maximum resident size). Ends with the median ratios over the rounds. Prints a RESULT
// line per figure for bench_all.

#include "BenchSupport.h"
#include "Waiter.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/File.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Zovo;
using namespace BenchSupport;

namespace {

void report(const char* what, double secs, std::int64_t size, double cpSecs, double peak)
{
    const double mbps = double(size) / 1e6 / secs;
    std::printf("%-24s %8.3f s %9.1f MB/s", what, secs, mbps);
    if (cpSecs > 0)
        std::printf("   %.2f x cp throughput", cpSecs / secs);
    if (peak >= 0)
        std::printf("   peak %.1f MiB", peak);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const std::int64_t size = (argc > 2 ? std::atoll(argv[2]) : 1024) * (std::int64_t(1) << 20);
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;
    QTemporaryDir dir(base + "/bench-hide-XXXXXX");
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a folder in %s\n", qPrintable(base));
        return 1;
    }
    const QString support = dir.filePath("support"), library = support + "/.Zovo", user = dir.filePath("user");
    QDir().mkpath(support);
    QDir().mkpath(user);
    const QString plain = user + "/big.bin", copy = dir.filePath("copy.bin"), source = dir.filePath("source.bin");
    const QString password = "benchmark password";

    const auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(support), library);
    if (table->state() != HideTable::State::Working)
        return 1;
    HideService::setHidePath(QUrl::fromLocalFile(library));
    std::printf("file: %.0f MiB in %s, %u hardware threads\n", double(size) / (1 << 20), qPrintable(dir.path()),
                std::thread::hardware_concurrency());
    if (!writeRandomFile(plain, size)) {
        std::fprintf(stderr, "cannot write the test file\n");
        return 1;
    }
    // The key is derived once per session, before any file is hidden.
    const auto start = std::chrono::steady_clock::now();
    (void)HideService::encryptString("warm up", password);
    std::printf("key derivation: %.0f ms; resident after it %.1f MiB\n", seconds(start) * 1000, residentMiB());

    auto settle = [&] { (void)FileSystem::syncFileSystem(dir.path()); };

    // age, when installed, on the same file in the same rounds.
    const QString ageKey = dir.filePath("age.key"), ageSealed = dir.filePath("big.age"),
                  ageOpened = dir.filePath("big.age.out");
    QString recipient;
    if (onPath("age") && onPath("age-keygen") && runProgram({"age-keygen", "-o", ageKey}, QString(), true).ok
        && runProgram({"age-keygen", "-y", ageKey}, dir.filePath("age.pub")).ok) {
        QFile pub(dir.filePath("age.pub"));
        if (pub.open(QIODevice::ReadOnly))
            recipient = QString::fromLatin1(pub.readAll()).trimmed();
    }
    std::printf("age: %s\n", recipient.isEmpty() ? "not installed, not compared" : "compared on the same file");
    std::shared_ptr<HideTableRowInfo> row;
    bool allSame = true;
    std::vector<double> hideRatios, restoreRatios; // each against its round's cp + fsync + rm
    for (int round = 1; round <= rounds; ++round) {
        std::printf("-- round %d\n", round);
        if (!runProgram({"cp", "--reflink=never", plain, source}).ok)
            return 1;
        settle();
        warm(source);
        auto begin = std::chrono::steady_clock::now();
        if (!runProgram({"cp", "--reflink=never", source, copy}).ok)
            return 1;
        const double cpTime = seconds(begin);
        File copied;
        if (copied.openForRead(copy) != 0 || copied.sync() != 0)
            return 1;
        const double cpSyncTime = seconds(begin);
        (void)copied.close();
        if (!runProgram({"rm", source}).ok)
            return 1;
        const double toolsTime = seconds(begin);
        settle();
        warm(plain);

        resetPeak();
        Waiter hiding;
        begin = std::chrono::steady_clock::now();
        if (!row)
            HideService::hideNewFile(table, QUrl::fromLocalFile(plain), "", "Documents", true, password, {},
                                     hiding.finish());
        else
            HideService::changeFileStatus(table, row, password, {}, hiding.finish());
        const double hideCopyTime = seconds(begin);
        if (!hiding.wait()) {
            std::fprintf(stderr, "hiding failed: %s\n", qPrintable(hiding.message));
            return 1;
        }
        const double hideTime = seconds(begin);
        const double hidePeak = peakMiB();
        if (!row)
            row = table->listedRows().value_or(HideTable::Rows()).value(0);
        if (!row)
            return 1;
        settle();
        warm(library);

        resetPeak();
        Waiter restoring;
        begin = std::chrono::steady_clock::now();
        HideService::changeFileStatus(table, row, password, {}, restoring.finish());
        const double restoreCopyTime = seconds(begin);
        if (!restoring.wait()) {
            std::fprintf(stderr, "restoring failed: %s\n", qPrintable(restoring.message));
            return 1;
        }
        const double restoreTime = seconds(begin);
        const double restorePeak = peakMiB();
        const bool same = sameContents(plain, copy);
        allSame = allSame && same;

        report("cp", cpTime, size, 0, -1);
        report("cp + fsync", cpSyncTime, size, 0, -1);
        report("cp + fsync + rm (tools)", toolsTime, size, 0, -1);
        report("hide", hideTime, size, cpTime, hidePeak);
        report("restore", restoreTime, size, cpTime, restorePeak);
        std::printf("of which the copy (read, transform, write, fsync, rename): hide %.3f s, restore %.3f s\n",
                    hideCopyTime, restoreCopyTime);
        std::printf("against cp + fsync: hide %.2f x, restore %.2f x throughput; restored file %s\n",
                    cpSyncTime / hideTime, cpSyncTime / restoreTime, same ? "identical" : "DIFFERENT");
        std::printf("against cp + fsync + rm: hide %.2f x, restore %.2f x its time\n", hideTime / toolsTime,
                    restoreTime / toolsTime);
        hideRatios.push_back(hideTime / toolsTime);
        restoreRatios.push_back(restoreTime / toolsTime);
        const std::vector<std::pair<std::string, double>> refs = {
            {"cp", cpTime}, {"cp_fsync", cpSyncTime}, {"cp_fsync_rm", toolsTime}};
        printResult({.name = "hide", .seconds = hideTime, .refs = refs, .peakMiB = hidePeak, .bytes = size});
        printResult({.name = "restore", .seconds = restoreTime, .refs = refs, .peakMiB = restorePeak, .bytes = size});
        (void)FileSystem::removeFile(copy);

        if (!recipient.isEmpty()) {
            // What a user would otherwise run: age to a recipient key, then back with the identity.
            settle();
            warm(plain);
            const Run sealing = runProgram({"age", "-r", recipient, "-o", ageSealed, plain});
            settle();
            warm(ageSealed);
            const Run opening = runProgram({"age", "-d", "-i", ageKey, "-o", ageOpened, ageSealed});
            const bool ageSame = sealing.ok && opening.ok && sameContents(plain, ageOpened);
            allSame = allSame && ageSame;
            report("age -r (no fsync)", sealing.seconds, size, cpTime, sealing.peakMiB);
            report("age -d (no fsync)", opening.seconds, size, cpTime, opening.peakMiB);
            std::printf("hide takes %.2f x the time of age -r; restore %.2f x that of age -d; age round trip %s\n",
                        hideTime / sealing.seconds, restoreTime / opening.seconds,
                        ageSame ? "identical" : "FAILED");
            printResult({.name = "age_encrypt", .seconds = sealing.seconds, .refs = refs, .peakMiB = sealing.peakMiB,
                         .bytes = size});
            printResult({.name = "age_decrypt", .seconds = opening.seconds, .refs = refs, .peakMiB = opening.peakMiB,
                         .bytes = size});
            (void)FileSystem::removeFile(ageSealed);
            (void)FileSystem::removeFile(ageOpened);
        }
    }
    std::printf("-- median over %d rounds against cp + fsync + rm: hide %.2f x, restore %.2f x its time\n", rounds,
                median(hideRatios), median(restoreRatios));
    return allSame ? 0 : 1;
}
