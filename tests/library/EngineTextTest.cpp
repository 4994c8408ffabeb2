/*
 * Exercises text sealing, path conversion, slot numbers, dropped URL filtering and the life of the
 * password in memory. The sealing tests go through the string calls of HideService and the batch
 * call of SealedText, which must read each other's output, and feed the reading side damaged
 * input. The password set in HideService, the key cache and the derivation counter belong to the
 * whole process, so tests that count derivations first encrypt once to fill the cache and measure
 * from there. Setting an empty password is the lock: it empties the cache, while strings already
 * handed out keep their text.
 */
#include "Service/HideService.h"
#include "Platform/Cipher.h"
#include "Platform/SealedText.h"
#include "Platform/SecureMemory.h"

#include "MemoryScan.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using Zovo::HideService;

namespace {
const QString kPassword = QStringLiteral("correct horse");
}

TEST(EncryptedText, RoundTripsAnyText)
{
    // A leading U+FEFF is text like any other, not a byte order mark to drop.
    const QString byteOrderMark(QChar(0xFEFF));
    // The empty string counts as text too: it seals to something non-empty and opens again as an
    // empty string. The sealed form has to stay on one line, since decryption refuses a line
    // break.
    for (const QString& text : {QString(), QString("a"), QString::fromUtf8("/Users/ä/日本語 ✓/file.txt"),
                                QString(300, QChar('x')), byteOrderMark, byteOrderMark + QChar(0x7FFF),
                                byteOrderMark + byteOrderMark + "label"}) {
        const std::optional<QString> sealed = HideService::encryptString(text, kPassword);
        ASSERT_TRUE(sealed);
        EXPECT_FALSE(sealed->isEmpty());
        EXPECT_FALSE(sealed->contains('\n'));
        EXPECT_EQ(HideService::decryptString(*sealed, kPassword), text);
    }
}

// Many texts sealed at once read back one by one, each under a nonce of its own, with no
// derivation beyond the one that one text would take.
TEST(EncryptedText, ManySealedAtOnceOpenOneByOne)
{
    const QStringList texts = {"/a/b/file", "/a/b/file", QString(), QString::fromUtf8("名前"), "/a/b"};
    // Puts the key for this password in the cache. Without it the batch itself might have to
    // derive the key, and the count taken next would no longer match.
    ASSERT_TRUE(HideService::encryptString("warm the key", kPassword));
    const auto derivations = Zovo::Cipher::derivationCount();
    const std::optional<QStringList> sealed = Zovo::SealedText::sealAll(texts, kPassword);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(Zovo::Cipher::derivationCount(), derivations);
    ASSERT_EQ(sealed->size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        EXPECT_EQ(HideService::decryptString(sealed->at(i), kPassword), texts[i]);
    EXPECT_NE(sealed->at(0), sealed->at(1)) << "the same text sealed twice reads differently";

    // An empty list succeeds with an empty list, which is different from the missing value that a
    // failure gives.
    EXPECT_EQ(Zovo::SealedText::sealAll({}, kPassword), QStringList());
    EXPECT_FALSE(Zovo::SealedText::sealAll(texts, ""));
    // One bad entry fails the whole batch, so no shorter list comes back whose positions would no
    // longer match the input. U+D800 is half of a surrogate pair and has no UTF-8 form on its own.
    EXPECT_FALSE(Zovo::SealedText::sealAll({"fine", QString(1, QChar(0xd800))}, kPassword)) << "one not UTF-8";
}

TEST(EncryptedText, RefusesWhatItCannotEncrypt)
{
    EXPECT_FALSE(HideService::encryptString("x", ""));
    const QString loneSurrogate(1, QChar(0xd800));
    EXPECT_FALSE(HideService::encryptString(loneSurrogate, kPassword));
}

TEST(EncryptedText, DecryptionIsStrict)
{
    const QString sealed = *HideService::encryptString("secret", kPassword);
    const QString padded = *HideService::encryptString("secrets", kPassword);
    ASSERT_TRUE(padded.endsWith('='));
    // Encrypted as raw bytes because a QString could not carry them. The password and the
    // encryption are right, so only the check of the decrypted bytes can refuse this one.
    const QString notUtf8 = QString::fromLatin1(Zovo::Cipher::encrypt(QByteArray("\xff\xfe", 2), kPassword)->toBase64());
    // The same bytes spelled with padding bits set: "jAo=" and "jAp=" are one byte each way.
    QString nonCanonical = padded;
    // The character before the first '=' carries unused low bits that are zero in the canonical
    // spelling. Its Base64 value is thus a multiple of 4 or 16, and the next character code is
    // still in the alphabet: 'o' is 40 and 'p' is 41, which sets just the lowest bit.
    const qsizetype last = nonCanonical.indexOf('=') - 1;
    nonCanonical[last] = QChar(nonCanonical[last].unicode() + 1);
    // Proves that a lenient decoder sees no difference between the two spellings, and the next
    // line that the canonical one opens. The refusal below can then come only from the changed
    // spelling.
    ASSERT_EQ(QByteArray::fromBase64(nonCanonical.toLatin1()), QByteArray::fromBase64(padded.toLatin1()));
    ASSERT_EQ(HideService::decryptString(padded, kPassword), "secrets");
    // Each case spoils one thing. The line break and the blank are inserted, while '_' replaces a
    // character so that the length stays the same. The truncated case drops one whole group of
    // four, which leaves well-formed Base64 that must fail in decryption.
    const struct {
        const char* what;
        QString data;
        QString password;
    } cases[] = {
        {"empty text", "", kPassword},
        {"wrong password", sealed, "Correct horse"},
        {"empty password", sealed, ""},
        {"line break", sealed.left(8) + "\n" + sealed.mid(8), kPassword},
        {"blank", sealed.left(8) + " " + sealed.mid(8), kPassword},
        {"outside the alphabet", sealed.left(8) + "_" + sealed.mid(9), kPassword},
        {"missing padding", QString(padded).remove('='), kPassword},
        {"truncated", sealed.left(sealed.size() - 4), kPassword},
        {"plain bytes not UTF-8", notUtf8, kPassword},
        {"padding bits set", nonCanonical, kPassword},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(HideService::decryptString(c.data, c.password)) << c.what;
}

TEST(PathText, ConvertsUrlsAndStrings)
{
    EXPECT_EQ(HideService::handleURLToString(QUrl::fromLocalFile("/Users/a/My File.txt")), "/Users/a/My File.txt");
    EXPECT_EQ(HideService::handleURLToString(QUrl::fromLocalFile("/Users/a/Folder/")), "/Users/a/Folder/");
    // In a URL '%', '#', '?' and the blank have to be escaped or would end the path; they must
    // come back as the plain characters of the file name.
    EXPECT_EQ(HideService::handleURLToString(QUrl::fromLocalFile("/a/100% #1 ?x")), "/a/100% #1 ?x");
    EXPECT_EQ(HideService::handleURLToString(QUrl::fromLocalFile(QString::fromUtf8("/a/日本/é"))),
              QString::fromUtf8("/a/日本/é"));
    EXPECT_EQ(HideService::handleURLToString(QUrl()), "");
    // Bytes that are not UTF-8 cannot be stored as text.
    EXPECT_EQ(HideService::handleURLToString(QUrl::fromEncoded("file:///a/%FF")), "");

    // Strings have their percent escapes decoded with or without a scheme, so "%41" becomes "A" in
    // a bare path too. A '%' not followed by two hex digits gives an empty string instead of being
    // kept as it stands.
    EXPECT_EQ(HideService::handleStringToString("file:///a/b%20c"), "/a/b c");
    EXPECT_EQ(HideService::handleStringToString("/a/b%41"), "/a/bA");
    EXPECT_EQ(HideService::handleStringToString("/a/100%"), "");
    EXPECT_EQ(HideService::handleStringToString("/a/%zz"), "");
    EXPECT_EQ(HideService::handleStringToString(QString::fromUtf8("/a/ü b")), QString::fromUtf8("/a/ü b"));
}

TEST(SlotNumber, FindsTheOneFreeSlot)
{
    QTemporaryDir dir;
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    for (int i = 0; i < 20; ++i) {
        const qint64 n = HideService::getRandomNumber(folder);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 10'000'000);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::number(n))));
        // Takes the number just returned, so the following rounds have to avoid it.
        QDir(dir.path()).mkdir(QString::number(n));
    }
}

namespace {

QList<QString> paths(const QList<QUrl>& urls)
{
    QList<QString> out;
    for (const QUrl& url : urls)
        out << url.toLocalFile();
    return out;
}

} // namespace

TEST(DroppedUrls, KeepsOnlyWhatNoListedFolderHolds)
{
    // The names are chosen so that comparing bare text would mislead: "a/b" begins both "a/bc" and
    // "a/b.txt" but holds neither, and "x/a/b" ends like a path inside "a".
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkpath("a/b");
    QDir(root).mkpath("a/bc");
    QDir(root).mkpath("x/a");
    TestFiles::writeFile(root + "/a/b.txt", "1");
    TestFiles::writeFile(root + "/x/a/b", "2");
    const auto url = [&](const QString& relative) { return QUrl::fromLocalFile(root + "/" + relative); };

    // Expected lists are in input order and keep the spelling of the entry, with or without its
    // final slash. A folder drops what lies inside it whether it comes before or after.
    const struct {
        const char* what;
        QList<QUrl> in;
        QList<QString> out;
    } cases[] = {
        {"folder first", {url("a/"), url("a/b.txt")}, {root + "/a/"}},
        {"file first", {url("a/b.txt"), url("a/")}, {root + "/a/"}},
        {"folder without final slash", {url("a/b.txt"), url("a")}, {root + "/a"}},
        {"same text elsewhere is not inside", {url("x/a/b"), url("a")}, {root + "/x/a/b", root + "/a"}},
        {"sibling with a longer name", {url("a/b"), url("a/bc")}, {root + "/a/b", root + "/a/bc"}},
        {"equal entries keep the first", {url("a/b.txt"), url("a/b.txt")}, {root + "/a/b.txt"}},
        {"nested folders", {url("a/b"), url("a")}, {root + "/a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths(HideService::handleURL(c.in)), c.out) << c.what;

    EXPECT_TRUE(HideService::handleURL({}).isEmpty());
    const QUrl odd = QUrl::fromEncoded("file:///not%20rebuilt/");
    // The URL that is kept must have the same encoded form as the one passed in, down to the
    // escape and the final slash.
    ASSERT_EQ(HideService::handleURL({odd}).size(), 1);
    EXPECT_EQ(HideService::handleURL({odd}).first().toEncoded(), odd.toEncoded());
}

// A lock never changes the password under an operation still holding it. Once a password is set
// the process leaves no core dump.
TEST(DataPassword, CopiesOutliveALockAndNoCoreIsDumped)
{
    HideService::setPassword(kPassword);
    const QString inUse = HideService::password();
    HideService::setPassword("");
    EXPECT_EQ(inUse, kPassword);
    EXPECT_EQ(HideService::password(), "");

    // The hard limit has to be zero as well, or the process could raise the soft one again.
    struct rlimit core {};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
    EXPECT_EQ(core.rlim_cur, 0u);
    EXPECT_EQ(core.rlim_max, 0u);
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
}

// Everyone shares the one buffer of a password: what an operation holds when the library locks
// stays whole for it, and once it lets go the buffer is wiped, not just freed, with nobody asking.
TEST(DataPassword, ClearedWhileHeldIsWipedOnceLetGo)
{
    const MemoryScan::Secret secret;
    QString typed = secret.toQString();
    HideService::setPassword(typed);
    // Removes the test's own copy, which the scan would otherwise find. The password that was set
    // must survive this, as the comparison after the lock shows.
    Zovo::SecureMemory::wipe(typed);
    QString inUse = HideService::password();
    HideService::setPassword("");
    EXPECT_TRUE(secret.equals(inUse));

    // Lets go of the last copy held here. The wipe may come a little later, so memory is scanned
    // every 50 ms until nothing is found or five seconds have passed.
    inUse = QString();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    QList<MemoryScan::Copy> copies = MemoryScan::find(secret);
    while (!copies.isEmpty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        copies = MemoryScan::find(secret);
    }
    EXPECT_TRUE(copies.isEmpty()) << MemoryScan::describe(copies).toStdString();
}

// Keys live in locked memory; where none can be locked, that is said once on the console.
TEST(DataPasswordDeathTest, MemoryThatCannotBeLockedIsSaidOnce)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers answer every mlock with success";
#endif
    // This style starts the test binary afresh for the child, so a message already given by an
    // earlier test in this process cannot use up the single one expected.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto lockNothing = [] {
        // Root may lock whatever the limit says: the test runs as somebody else then.
        const struct rlimit none = {0, 0};
        if (::setrlimit(RLIMIT_MEMLOCK, &none) != 0 || (::geteuid() == 0 && ::setuid(65534) != 0))
            std::_Exit(2);
        // A cached key would need no new memory, and the message might then never be due.
        Zovo::Cipher::clearKeyCache();
        // Both encryptions must succeed without locked memory, and the second gives the message a
        // chance to appear again. Exit code 2 means the limits could not be set up, 3 that an
        // encryption failed.
        for (const char* text : {"a", "b"}) {
            if (!HideService::encryptString(text, kPassword))
                std::_Exit(3);
        }
        std::_Exit(0);
    };
    const auto saidOnce = testing::Truly([](const std::string& output) {
        const std::string line = "can't be locked";
        const std::size_t first = output.find(line);
        return first != std::string::npos && output.find(line, first + 1) == std::string::npos;
    });
    EXPECT_EXIT(lockNothing(), testing::ExitedWithCode(0), saidOnce);
}

TEST(DataPassword, ClearingWipesTheKeyCache)
{
    HideService::setPassword(kPassword);
    ASSERT_TRUE(HideService::encryptString("a", kPassword));
    const auto before = Zovo::Cipher::derivationCount();
    ASSERT_TRUE(HideService::encryptString("b", kPassword));
    EXPECT_EQ(Zovo::Cipher::derivationCount(), before);
    HideService::setPassword("");
    EXPECT_EQ(HideService::password(), "");
    // The password is passed in, so encryption still works after the lock, but the key must be
    // derived again. A count still equal to the earlier one would mean that the key had outlived
    // the lock.
    ASSERT_TRUE(HideService::encryptString("c", kPassword));
    EXPECT_EQ(Zovo::Cipher::derivationCount(), before + 1);
}
