// Streaming encryption against a plain copy. Run by hand:
//   bench_cipher [folder] [size in MiB] [rounds]      (defaults: the system temp folder, 1024, 2)
// Writes a file of pseudo-random bytes, then times cp, Cipher::encryptFile and Cipher::decryptFile
// on it and checks the round trip, once per round. Page caches can't be dropped here: cp and the
// cipher read the same warm file. The cipher's path forms fsync their output, so cp is also timed
// with an fsync. On a virtual machine the first round may pay for memory the host hands out late.
// Prints a RESULT line per figure for bench_all.

#include "BenchSupport.h"

#include "Platform/Cipher.h"
#include "Platform/File.h"
#include "Platform/FileSystem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Zovo;
using namespace BenchSupport;

namespace {

void report(const char* what, double secs, std::int64_t size, double reference)
{
    const double mbps = double(size) / 1e6 / secs;
    if (reference > 0)
        std::printf("%-34s %8.3f s %9.1f MB/s  %5.2f x cp+fsync time\n", what, secs, mbps, secs / reference);
    else
        std::printf("%-34s %8.3f s %9.1f MB/s\n", what, secs, mbps);
}

} // namespace

int main(int argc, char** argv)
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const std::int64_t size = (argc > 2 ? std::atoll(argv[2]) : 1024) * (std::int64_t(1) << 20);
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;
    QTemporaryDir dir(folder + "/bench-cipher-XXXXXX");
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a folder in %s\n", qPrintable(folder));
        return 1;
    }
    const QString plain = dir.filePath("plain"), copy = dir.filePath("copy"), sealed = dir.filePath("sealed"),
                  restored = dir.filePath("restored");
    const QString password = "benchmark password";
    std::printf("file: %.0f MiB in %s, %u hardware threads\n", double(size) / (1 << 20), qPrintable(dir.path()),
                std::thread::hardware_concurrency());

    // One key derivation (best of three), then warm the cache as a session would.
    double derivation = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!Cipher::encrypt("x", password, Cipher::KeyCache::NoCache))
            return 1;
        derivation = std::min(derivation, seconds(start));
    }
    std::printf("key derivation (Argon2id, 64 MiB): %.1f ms\n", derivation * 1000);
    (void)Cipher::encrypt("x", password);

    if (!writeRandomFile(plain, size)) {
        std::fprintf(stderr, "cannot write the test file\n");
        return 1;
    }

    // Each phase starts with nothing left to write back from the one before.
    auto settle = [&] { (void)FileSystem::syncFileSystem(dir.path()); };
    bool allSame = true;
    for (int round = 1; round <= rounds; ++round) {
        std::printf("-- round %d\n", round);
        settle();

        // cp, alone and with the fsync our path forms make.
        auto start = std::chrono::steady_clock::now();
        if (!runProgram({"cp", "--reflink=never", plain, copy}).ok)
            return 1;
        const double cpTime = seconds(start);
        File copied;
        if (copied.openForRead(copy) != 0 || copied.sync() != 0)
            return 1;
        const double cpSyncTime = seconds(start);
        settle();

        const auto derivations = Cipher::derivationCount();
        resetPeak();
        const double baseline = residentMiB();
        start = std::chrono::steady_clock::now();
        const auto encrypted = Cipher::encryptFile(plain, sealed, password);
        const double encryptTime = seconds(start);
        const double encryptPeak = peakMiB();
        if (!encrypted.ok()) {
            std::fprintf(stderr, "encryption failed: %d %d\n", int(encrypted.status), encrypted.error);
            return 1;
        }

        settle();
        resetPeak();
        start = std::chrono::steady_clock::now();
        const auto decrypted = Cipher::decryptFile(sealed, restored, password);
        const double decryptTime = seconds(start);
        const double decryptPeak = peakMiB();
        if (!decrypted.ok()) {
            std::fprintf(stderr, "decryption failed: %d %d\n", int(decrypted.status), decrypted.error);
            return 1;
        }
        const bool same = sameContents(plain, restored);
        allSame = allSame && same;

        report("cp", cpTime, size, 0);
        report("cp + fsync", cpSyncTime, size, 0);
        report("Cipher::encryptFile (with fsync)", encryptTime, size, cpSyncTime);
        report("Cipher::decryptFile (with fsync)", decryptTime, size, cpSyncTime);
        std::printf("time vs cp alone: encrypt %.2f x, decrypt %.2f x\n", encryptTime / cpTime, decryptTime / cpTime);
        std::printf("resident before streaming %.1f MiB; peak while encrypting %.1f MiB, while decrypting %.1f MiB\n",
                    baseline, encryptPeak, decryptPeak);
        std::printf("key derivations while streaming: %llu; round trip %s\n",
                    static_cast<unsigned long long>(Cipher::derivationCount() - derivations),
                    same ? "identical" : "DIFFERENT");
        const std::vector<std::pair<std::string, double>> refs = {{"cp", cpTime}, {"cp_fsync", cpSyncTime}};
        printResult({.name = "encryptFile", .seconds = encryptTime, .refs = refs, .peakMiB = encryptPeak,
                     .bytes = size});
        printResult({.name = "decryptFile", .seconds = decryptTime, .refs = refs, .peakMiB = decryptPeak,
                     .bytes = size});
        for (const QString& path : {copy, sealed, restored})
            (void)FileSystem::removeFile(path);
    }
    return allSame ? 0 : 1;
}
