// Listing a large library as the item page does. Run by hand:
//   bench_list [items] [sessions] [rounds]      (defaults: 10000, 1, 3)
// Writes `items` rows straight into a real database in the engine's encrypted-text format (nine in
// ten files hidden on their own, the rest in trees of 100), spread over `sessions` sessions: the
// key cache is wiped between sessions, as a lock does, so each session's rows carry a salt of
// their own. Then, per round: lock, unlock (checkPasscode on a real passcode store), and list
// "All Files" with getDatailInfo on a newly opened table, decrypting every entry's title and
// origin path (and each tree's root path), once with the cache as the unlock leaves it (cold:
// one key derivation per session) and once more (warm). Then lock and unlock again and list the
// label every row is filed under ("Documents") the same way, cold and warm. Last, once, the same
// rows written as before their digests were keyed, and the time their conversion takes. With more
// than one session the RESULT names carry the number of sessions (list_cold_10_sessions).

#include "BenchSupport.h"
#include "ScratchStore.h"

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/Bundle.h"
#include "Platform/Cipher.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Zovo;
using namespace BenchSupport;

namespace {

const QString passcode = QStringLiteral("benchmark passcode");
constexpr int treeSize = 100;

// Keyed: as the engine writes rows now. Otherwise as rows were written before their digests were
// keyed (plain label titles, unkeyed MD5 digests), for the conversion to work on.
bool writeRows(const std::shared_ptr<HideTable>& table, const QString& library, int items, int sessions, bool keyed)
{
    const QString home = QStringLiteral("/home/someone");
    const int treeRows = (items / 10) / treeSize * treeSize;
    const QString documents = QStringLiteral("Documents");
    int written = 0;
    for (int session = 0; session < sessions; ++session) {
        HideService::setPassword(QString()); // a lock: the next session's rows get a new salt
        HideService::setPassword(passcode);
        // The session's first encryption picks its salt; the first digest, which may write the
        // library's salt, comes before the transaction.
        if (!HideService::encryptString(QString(), passcode))
            return false;
        const std::optional<QString> label = keyed ? table->labelDigest(documents, passcode) : documents;
        if (!label)
            return false;
        const auto digest = [&](const QString& path) {
            return keyed ? table->pathDigest(path, passcode) : std::optional<QString>(PasscodeService::MD5(path));
        };
        const int end = items * (session + 1) / sessions;
        const qint64 firstId = table->nextId();
        const int first = written;
        HideTable::Rows rows;
        for (; written < end; ++written) {
            const bool inTree = written < treeRows;
            const int tree = written / treeSize;
            const QString folder =
                inTree ? QStringLiteral("%1/Projects/tree %2/part %3").arg(home).arg(tree).arg(written % 7)
                       : QStringLiteral("%1/Documents/folder %2").arg(home).arg(written % 97);
            const QString name = QStringLiteral("report %1 final version.pdf").arg(written);
            const QString origin = folder + "/" + name;
            const QString copy = QStringLiteral("%1/%2/%3").arg(library).arg(1000000 + written).arg(name);
            const QString root = QStringLiteral("%1/Projects/tree %2").arg(home).arg(tree);
            const auto encrypted = [](const QString& text) { return HideService::encryptString(text, passcode); };
            const auto originText = encrypted(origin), copyText = encrypted(copy), title = encrypted(name);
            const auto rootText = inTree ? encrypted(root) : std::optional<QString>(QString());
            const auto folderText = inTree ? encrypted(folder) : std::optional<QString>(QString());
            const auto originDigest = digest(origin);
            const auto rootDigest = inTree ? digest(root) : std::optional<QString>(QString());
            if (!originText || !copyText || !title || !rootText || !folderText || !originDigest || !rootDigest)
                return false;
            rows << std::make_shared<HideTableRowInfo>(
                firstId + (written - first), QString::number(1'000'000'000LL + written), *originText, *copyText, *title,
                QStringLiteral("com.adobe.pdf"), *label, true, *rootText, *folderText, true, *originDigest,
                *rootDigest);
        }
        if (!table->insertRows(rows).ok)
            return false;
    }
    return true;
}

struct Listing {
    int entries = 0;
    int decrypted = 0;
    int failed = 0;
    double querySeconds = 0; // getDatailInfo alone
};

// What the item page does for each entry: the title and origin path of every file, and for a
// tree, its root path (taken from its first child) and each child's title and origin path.
Listing listAll(const std::shared_ptr<HideTable>& table, const QString& password,
                const QString& label = QStringLiteral("All Files"))
{
    Listing result;
    const auto decrypt = [&](const QString& text) {
        if (HideService::decryptString(text, password))
            ++result.decrypted;
        else
            ++result.failed;
    };
    const auto start = std::chrono::steady_clock::now();
    const auto entries = table->getDatailInfo(label, password, true);
    result.querySeconds = seconds(start);
    for (const auto& entry : entries) {
        ++result.entries;
        if (!entry->isFolder) {
            decrypt(entry->hideInfo->title());
            decrypt(entry->encryptOrigianPath);
            continue;
        }
        if (!entry->children.isEmpty() && entry->children.front()->hideInfo)
            decrypt(entry->children.front()->hideInfo->rootFolderPath());
        for (const auto& child : entry->children) {
            decrypt(child->hideInfo->title());
            decrypt(child->encryptOrigianPath);
        }
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const int items = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int sessions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    QTemporaryDir dir;
    QString support, library;
    if (!makeScratchLibrary(dir, passcode, support, library))
        return 1;

    auto start = std::chrono::steady_clock::now();
    {
        const auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(support), library);
        if (table->state() != HideTable::State::Working || !writeRows(table, library, items, sessions, true)) {
            std::fprintf(stderr, "cannot write the rows\n");
            return 1;
        }
    }
    std::printf("library: %d items over %d session(s), written in %.2f s; database %.1f MiB\n", items, sessions,
                seconds(start), double(QFileInfo(support + "/db.sqlite3").size()) / (1 << 20));

    bool allDecrypted = true;
    for (int round = 1; round <= rounds; ++round) {
        HideService::setPassword(QString()); // locked: every cached key wiped
        start = std::chrono::steady_clock::now();
        if (!PasscodeService::checkPasscode(passcode))
            return 1;
        const double unlock = seconds(start);
        const std::optional<QString> kept = PasscodeService::getOPassword(passcode);
        if (!kept)
            return 1;
        const QString password = kept->isEmpty() ? passcode : *kept;
        HideService::setPassword(password);

        const auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(support), library);
        const auto derivations = Cipher::derivationCount();
        resetPeak();
        start = std::chrono::steady_clock::now();
        const Listing cold = listAll(table, password);
        const double coldTime = seconds(start);
        const double coldPeak = peakMiB();
        const auto coldDerivations = Cipher::derivationCount() - derivations;
        resetPeak();
        start = std::chrono::steady_clock::now();
        const Listing warm = listAll(table, password);
        const double warmTime = seconds(start);
        const double warmPeak = peakMiB();

        const QString label = QStringLiteral("Documents");
        HideService::setPassword(QString());
        HideService::setPassword(password);
        const auto labelDerivations = Cipher::derivationCount();
        start = std::chrono::steady_clock::now();
        const Listing labelCold = listAll(table, password, label);
        const double labelColdTime = seconds(start);
        const auto labelColdDerivations = Cipher::derivationCount() - labelDerivations;
        start = std::chrono::steady_clock::now();
        const Listing labelWarm = listAll(table, password, label);
        const double labelWarmTime = seconds(start);
        allDecrypted = allDecrypted && cold.failed == 0 && warm.failed == 0 && cold.decrypted == warm.decrypted
                       && labelCold.failed == 0 && labelCold.decrypted == cold.decrypted
                       && labelWarm.decrypted == cold.decrypted;

        std::printf("-- round %d\n", round);
        std::printf("unlock (checkPasscode)       %8.1f ms\n", unlock * 1000);
        std::printf("list, first after unlock     %8.1f ms   %d entries, %d texts decrypted, %d failed, "
                    "%llu key derivations, peak %.1f MiB\n",
                    coldTime * 1000, cold.entries, cold.decrypted, cold.failed,
                    static_cast<unsigned long long>(coldDerivations), coldPeak);
        std::printf("list again (keys cached)     %8.1f ms   peak %.1f MiB\n", warmTime * 1000, warmPeak);
        std::printf("of which getDatailInfo: %.1f ms first, %.1f ms again\n", cold.querySeconds * 1000,
                    warm.querySeconds * 1000);
        std::printf("list \"%s\", first after unlock %6.1f ms   %llu key derivations; again %.1f ms\n",
                    qPrintable(label), labelColdTime * 1000,
                    static_cast<unsigned long long>(labelColdDerivations), labelWarmTime * 1000);
        printResult({.name = "unlock", .seconds = unlock});
        const std::string suffix = sessions > 1 ? "_" + std::to_string(sessions) + "_sessions" : "";
        printResult({.name = "list_cold" + suffix, .seconds = coldTime, .peakMiB = coldPeak, .items = items});
        printResult({.name = "list_warm" + suffix, .seconds = warmTime, .peakMiB = warmPeak, .items = items});
        printResult({.name = "list_label_cold" + suffix, .seconds = labelColdTime, .items = items});
        printResult({.name = "list_label_warm" + suffix, .seconds = labelWarmTime, .items = items});
    }

    // Once: the same rows written as before their digests were keyed, converted by the first
    // digest asked for after an unlock; listing the label then finds all of them.
    const QString unkeyed = dir.filePath("unkeyed"), unkeyedLibrary = unkeyed + "/.Zovo";
    QDir().mkpath(unkeyed);
    {
        const auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(unkeyed), unkeyedLibrary);
        if (table->state() != HideTable::State::Working || !writeRows(table, unkeyedLibrary, items, sessions, false)) {
            std::fprintf(stderr, "cannot write the unkeyed rows\n");
            return 1;
        }
    }
    HideService::setPassword(QString());
    HideService::setPassword(passcode);
    {
        const auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(unkeyed), unkeyedLibrary);
        const auto derivations = Cipher::derivationCount();
        start = std::chrono::steady_clock::now();
        const bool converted = table->labelDigest(QStringLiteral("Documents"), passcode).has_value();
        const double convertTime = seconds(start);
        const auto convertDerivations = Cipher::derivationCount() - derivations;
        const Listing listed = listAll(table, passcode, QStringLiteral("Documents"));
        allDecrypted = allDecrypted && converted && listed.failed == 0 && listed.decrypted > 0;
        std::printf("-- conversion of %d unkeyed rows, first digest after unlock: %.1f ms, %llu key derivations\n",
                    items, convertTime * 1000, static_cast<unsigned long long>(convertDerivations));
        const std::string suffix = sessions > 1 ? "_" + std::to_string(sessions) + "_sessions" : "";
        printResult({.name = "convert" + suffix, .seconds = convertTime, .items = items});
    }
    HideService::setPassword(QString());
    return allDecrypted ? 0 : 1;
}
