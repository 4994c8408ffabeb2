// Cost of the passcode store's operations. Run by hand:
//   bench_passcode [rounds]      (default 5)
// Works in a temporary folder with a template of its own and scratch user defaults. Every check
// derives a key from the typed passcode (never cached), so its time is that of one Argon2id run;
// the store key is cached after the first read, except after a lock wipes the cache. An unlock
// derives twice: the passcode check and the kept data password.
// Prints RESULT lines of the passcode checks for bench_all.

#include "BenchSupport.h"
#include "ScratchStore.h"

#include "Platform/Bundle.h"
#include "Platform/Cipher.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace Zovo;

namespace {

// Prints the median and, with `result`, a RESULT line of it under that name for bench_all.
void time(const char* name, int rounds, const std::function<bool()>& run, const std::function<void()>& before = {},
          const char* result = nullptr)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        if (before)
            before();
        const std::uint64_t derivations = Cipher::derivationCount();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ok) {
            std::fprintf(stderr, "%s: unexpected result\n", name);
            std::exit(1);
        }
        if (i == rounds - 1)
            std::printf("%-40s median %7.1f ms   max %7.1f ms   %llu derivations\n", name, BenchSupport::median(ms),
                        *std::max_element(ms.begin(), ms.end()),
                        static_cast<unsigned long long>(Cipher::derivationCount() - derivations));
        if (i == rounds - 1 && result)
            BenchSupport::printResult({.name = result, .seconds = BenchSupport::median(ms) / 1000});
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    if (!useScratchPasscodeStore(dir.path(), dir.filePath("HideInfo.plist.store")))
        return 1;
    HideService::setHidePath(QUrl::fromLocalFile(dir.filePath(".Zovo")));

    // The store and the copy that follows it: either one alone refuses a new first store.
    const auto removeStore = [&] {
        QFile::remove(dir.filePath("HideInfo.plist.store"));
        QFile::remove(dir.filePath("HideInfo.plist.store.previous"));
    };
    time("createHideInfo", rounds, [] { return PasscodeService::createHideInfo("first", "hint").ok; }, removeStore);
    time("checkPasscode, right", rounds, [] { return PasscodeService::checkPasscode("first"); }, {},
         "checkPasscode");
    time("checkPasscode, wrong", rounds, [] { return !PasscodeService::checkPasscode("wrong"); });
    time("checkPasscode after a lock (cache wiped)", rounds, [] { return PasscodeService::checkPasscode("first"); },
         [] { HideService::setPassword(QString()); }, "checkPasscode_locked");
    time("getOPassword, none kept", rounds, [] { return PasscodeService::getOPassword("first") == QString(); });
    time("updateHint", rounds, [] { return PasscodeService::updateHint("other hint").ok; });
    bool even = true;
    time("updatePasscode", rounds, [&even] {
        even = !even;
        return even ? PasscodeService::updatePasscode("first", "second").ok
                    : PasscodeService::updatePasscode("second", "first").ok;
    });
    time("getOPassword, kept", rounds,
         [&even] { return PasscodeService::getOPassword(even ? "first" : "second") == QString("first"); });
    time("unlock, kept (without the library)", rounds, [&even] {
        const PasscodeService::Unlock unlocked = PasscodeService::unlock(even ? "first" : "second", nullptr);
        return unlocked.status == PasscodeService::Unlock::Status::Unlocked && unlocked.dataPassword == "first";
    });
    return 0;
}
