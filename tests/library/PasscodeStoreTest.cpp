/*
 * Exercises PasscodeService against a real store file in the fixture's temporary folder: create,
 * check, hint and passcode changes, then unreadable, malformed and interrupted stores. The store
 * is a dictionary archived by KeyedArchive and sealed by Cipher under plistPassword();
 * storedDictionary() and writeStore() open and write it directly, so a test can inspect or replace
 * single entries. A passcode change adds the entry oPasscode, which keeps the data password and
 * opens with the current passcode. Refusals are checked through the Result and often by comparing
 * the store's bytes before and after.
 */
#include "Console.h"
#include "PasscodeStoreFixture.h"
#include "TestFiles.h"
#include "Platform/Cipher.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Platform/KeyedArchive.h"
#include "Platform/PropertyList.h"
#include "Platform/UserDefaults.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using Zovo::Cipher;
using Zovo::FaultInjection;
using Zovo::FileSystem;
using Zovo::HideService;
using Zovo::KeyedArchive;
using Zovo::PasscodeService;
using Zovo::Result;
using Zovo::UserDefaults;
using Call = FaultInjection::Call;

namespace {

using PasscodeStoreTest = PasscodeStoreFixture;


} // namespace

// getOPassword() has three answers: empty text while the passcode has never changed, the kept data
// password after a change, and no value when it can't be opened.
TEST_F(PasscodeStoreTest, CreateThenCheckAndASecondCreateIsRefused)
{
    EXPECT_FALSE(PasscodeService::checkHadHideInfo());
    {
        // A successful create logs nothing; the block ends the Console's life before the checks
        // below.
        Console console;
        create("s3cret pass", "my hint");
        EXPECT_EQ(console.lines(), QStringList());
    }
    EXPECT_TRUE(PasscodeService::checkHadHideInfo());
    EXPECT_TRUE(PasscodeService::checkPasscode("s3cret pass"));
    EXPECT_FALSE(PasscodeService::checkPasscode("s3cret pas"));
    EXPECT_FALSE(PasscodeService::checkPasscode(""));
    EXPECT_EQ(PasscodeService::getHint(), "my hint");
    EXPECT_EQ(PasscodeService::getOPassword("s3cret pass"), "") << "no change yet: the passcode is the data password";
    EXPECT_EQ(UserDefaults::string(hintDefault), "my hint");

    EXPECT_TRUE(FileSystem::isDirectory(libraryPath()));
    // The mask 0777 drops the file type bits from mode and leaves the permissions: the owner alone
    // may enter the library folder or read the store.
    EXPECT_EQ(FileSystem::identity(libraryPath())->mode & 0777, 0700u);
    EXPECT_EQ(FileSystem::identity(storePath())->mode & 0777, 0600u);
    const std::optional<QVariantMap> stored = storedDictionary();
    ASSERT_TRUE(stored);
    EXPECT_EQ(QStringList(stored->keys()), QStringList({"Hint", "Passcode"}));

    const QByteArray before = storeBytes();
    const Result second = PasscodeService::createHideInfo("other", "other hint");
    EXPECT_FALSE(second.ok);
    // This refusal carries no text, unlike a failed write, which reports "write file fail", so a
    // caller has to test ok and not the message.
    EXPECT_EQ(second.message, "");
    EXPECT_EQ(storeBytes(), before);
    EXPECT_EQ(UserDefaults::string(hintDefault), "my hint");
    EXPECT_TRUE(PasscodeService::checkPasscode("s3cret pass"));
    EXPECT_FALSE(PasscodeService::checkPasscode("other"));
}

// A create that can't write its store must leave no trace: neither the missing folder, nor the
// library folder, nor the hint in the user defaults.
TEST_F(PasscodeStoreTest, CreateNeverMakesTheFolderThatHoldsTheStore)
{
    const QString missing = m_support + "/missing";
    PasscodeService::setPlistPath(QUrl::fromLocalFile(missing + "/HideInfo.plist"));
    const Result result = PasscodeService::createHideInfo("pass", "hint");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "write file fail");
    EXPECT_FALSE(PasscodeService::checkHadHideInfo());
    EXPECT_FALSE(FileSystem::exists(missing));
    EXPECT_FALSE(FileSystem::exists(libraryPath()));
    EXPECT_FALSE(UserDefaults::string(hintDefault));
}

TEST_F(PasscodeStoreTest, EmptyHintReadsBackAsEmptyText)
{
    create("pass", "");
    // The optional matters here: an empty hint is a value, while a store that can't be read gives
    // none.
    EXPECT_EQ(PasscodeService::getHint(), std::optional<QString>(""));
    EXPECT_EQ(UserDefaults::string(hintDefault), std::optional<QString>(""));
}

// After a create the hint stands in two places, the store and the user defaults. updateHint()
// rewrites the store alone, so the two differ from then on.
TEST_F(PasscodeStoreTest, HintUpdateLeavesTheUserDefault)
{
    create("pass", "first hint");
    EXPECT_EQ(PasscodeService::updateHint(QString::fromUtf8("zweiter Hinweis \u00e4")).ok, true);
    EXPECT_EQ(PasscodeService::getHint(), QString::fromUtf8("zweiter Hinweis \u00e4"));
    EXPECT_EQ(UserDefaults::string(hintDefault), "first hint");
    EXPECT_TRUE(PasscodeService::checkPasscode("pass"));
}

// "" is the locked state of the data password: never a passcode.
TEST_F(PasscodeStoreTest, EmptyPasscodeIsRefused)
{
    // Tried before there is a store, so this refusal can't be mistaken for the one a second create
    // gets.
    const Result created = PasscodeService::createHideInfo("", "hint");
    EXPECT_FALSE(created.ok);
    EXPECT_EQ(created.message, "");
    EXPECT_FALSE(PasscodeService::checkHadHideInfo());
    EXPECT_FALSE(FileSystem::exists(libraryPath()));

    create("pass", "hint");
    const QByteArray before = storeBytes();
    // The old passcode is right, which leaves the empty new one as the sole reason to refuse.
    const Result updated = PasscodeService::updatePasscode("", "pass");
    EXPECT_FALSE(updated.ok);
    EXPECT_EQ(updated.message, "");
    EXPECT_EQ(storeBytes(), before);
    EXPECT_TRUE(PasscodeService::checkPasscode("pass"));
}

// An unset path is no store at all, and above all not a file in the working folder.
TEST_F(PasscodeStoreTest, UnsetPathIsNoStore)
{
    create("pass", "hint");
    const QString previous = QDir::currentPath();
    // A working store named HideInfo.plist lies in this folder. If an unset path were resolved
    // against the working folder, that store would be found and the checks in the loop would fail.
    ASSERT_TRUE(QDir::setCurrent(m_support));
    // The three forms are no URL at all, a local file URL with an empty path, and a bare name
    // without a scheme, which is not a local file URL even though a file of that name is here.
    for (const QUrl& unset : {QUrl(), QUrl::fromLocalFile(""), QUrl("HideInfo.plist")}) {
        SCOPED_TRACE(qPrintable(unset.toString()));
        PasscodeService::setPlistPath(unset);
        EXPECT_FALSE(PasscodeService::checkHadHideInfo());
        EXPECT_FALSE(PasscodeService::checkPasscode("pass"));
        EXPECT_FALSE(PasscodeService::getHint());
        EXPECT_FALSE(PasscodeService::getOPassword("pass"));
        EXPECT_FALSE(PasscodeService::updateHint("new").ok);
        EXPECT_FALSE(PasscodeService::updatePasscode("new", "pass").ok);
        const Result created = PasscodeService::createHideInfo("pass", "hint");
        EXPECT_FALSE(created.ok);
        EXPECT_EQ(created.message, "write file fail");
    }
    // The working folder belongs to the whole process, so later tests need it put back. The checks
    // in the loop are EXPECTs, which can't leave the test before this line.
    ASSERT_TRUE(QDir::setCurrent(previous));
    // One create already leaves the .previous copy beside the store, so these three names are what
    // was there before the loop.
    EXPECT_EQ(supportEntries(), QStringList({".Zovo", "HideInfo.plist", "HideInfo.plist.previous"}));
    PasscodeService::setPlistPath(QUrl::fromLocalFile(storePath()));
    EXPECT_EQ(PasscodeService::getHint(), "hint");
}

// The data password stays the first passcode through every change, whatever the data-password
// static holds while the change is made.
TEST_F(PasscodeStoreTest, PasscodeChangesKeepTheDataPassword)
{
    create("first", "hint");
    // Stands for a name hidden before the changes: it has to open with the data password after
    // both of them.
    const std::optional<QString> name = HideService::encryptString("/Users/a/Private File.txt", "first");
    ASSERT_TRUE(name);

    // The order matters, since a change starts from the passcode the one before it set. In the
    // first, "first" is itself the data password and gets kept; in the second, the kept "first"
    // has to be opened with "second" and sealed again for "third". Neither static value equals
    // "first", so taking the data password from there would show.
    const struct {
        const char* from;
        const char* to;
        const char* staticPassword; // what a lock or another view may have left there
    } changes[] = {{"first", "second", ""}, {"second", "third", "unrelated"}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.to);
        HideService::setPassword(change.staticPassword);
        const Result result = PasscodeService::updatePasscode(change.to, change.from);
        ASSERT_TRUE(result.ok) << qPrintable(result.message);
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(HideService::password(), change.staticPassword) << "a change never touches the data password";

        EXPECT_FALSE(PasscodeService::checkPasscode(change.from));
        EXPECT_TRUE(PasscodeService::checkPasscode(change.to));
        EXPECT_EQ(PasscodeService::getOPassword(change.to), "first");
        EXPECT_FALSE(PasscodeService::getOPassword(change.from));
        EXPECT_EQ(PasscodeService::getHint(), "hint");
    }

    // What the unlock screen does with the current passcode.
    const QString typed = "third";
    ASSERT_TRUE(PasscodeService::checkPasscode(typed));
    const std::optional<QString> kept = PasscodeService::getOPassword(typed);
    ASSERT_TRUE(kept);
    // Empty text means the typed passcode is itself the data password. Here kept is "first", so
    // the name is opened with "first" and not with "third".
    const QString dataPassword = kept->isEmpty() ? typed : *kept;
    EXPECT_EQ(HideService::decryptString(*name, dataPassword), "/Users/a/Private File.txt");
    EXPECT_EQ(UserDefaults::string(hintDefault), "hint");
}

// A passcode is text like any other: a leading U+FEFF is part of it, not a byte order mark, and
// a data password kept under a later passcode must come back with it.
TEST_F(PasscodeStoreTest, KeptDataPasswordKeepsALeadingByteOrderMark)
{
    // A decoder that takes the leading U+FEFF for a byte order mark would give back plain "first",
    // which is a different data password.
    const QString first = QString(QChar(0xFEFF)) + "first";
    create(first, "hint");
    ASSERT_TRUE(PasscodeService::checkPasscode(first));
    ASSERT_TRUE(PasscodeService::updatePasscode("second", first).ok);
    EXPECT_EQ(PasscodeService::getOPassword("second"), first);
}

TEST_F(PasscodeStoreTest, ChangeNeedsTheOldPasscode)
{
    create("first", "hint");
    ASSERT_TRUE(PasscodeService::updatePasscode("second", "first").ok);
    const QByteArray before = storeBytes();
    // Tries the passcode just replaced, one that differs in case, the empty one and one with a
    // trailing space, so neither folding nor trimming may happen before the comparison.
    for (const QString& wrong : {QString("first"), QString("Second"), QString(""), QString("second ")}) {
        SCOPED_TRACE(qPrintable(wrong));
        const Result result = PasscodeService::updatePasscode("third", wrong);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(storeBytes(), before);
    }

    // A kept data password that does not open with the passcode is never replaced by a guess.
    QVariantMap stored = *storedDictionary();
    // The passcode "second" still checks, but the kept data password is now sealed under another
    // key. Going on with "second" as the data password would lose the way to what was hidden under
    // "first", so the change has to be refused.
    stored.insert("oPasscode", *HideService::encryptString("first", "someone else"));
    writeStore(stored, PasscodeService::plistPassword());
    const QByteArray damaged = storeBytes();
    EXPECT_FALSE(PasscodeService::updatePasscode("third", "second").ok);
    EXPECT_EQ(storeBytes(), damaged);
    EXPECT_FALSE(PasscodeService::getOPassword("second"));
}

// Whoever has the program has the store password: nothing in the store may give the data
// password away without the passcode.
TEST_F(PasscodeStoreTest, StoreHoldsNoUsableDataPasswordWithoutThePasscode)
{
    const QString dataPassword = QString::fromUtf8("d\u00e4ta-password-1");
    create(dataPassword, "hint");
    ASSERT_TRUE(PasscodeService::updatePasscode("current", dataPassword).ok);

    const std::optional<QVariantMap> stored = storedDictionary();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains("oPasscode"));
    const std::optional<QByteArray> archive = Cipher::decrypt(storeBytes(), PasscodeService::plistPassword());
    ASSERT_TRUE(archive);
    // Looks through both the sealed file and the opened archive, for the password as UTF-8 and as
    // QString's own UTF-16 units. size() counts units, so the byte length is twice that.
    for (const QByteArray& haystack : {storeBytes(), *archive}) {
        EXPECT_FALSE(haystack.contains(dataPassword.toUtf8()));
        EXPECT_FALSE(haystack.contains(QByteArray(reinterpret_cast<const char*>(dataPassword.utf16()),
                                                  dataPassword.size() * 2)));
    }
    // These texts come from the program or can be read in the opened store, so none of them may
    // open an entry.
    const QStringList keys = {PasscodeService::plistPassword(), QString(), "hint", "Passcode", "oPasscode"};
    for (auto it = stored->cbegin(); it != stored->cend(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        const QString value = it.value().toString();
        EXPECT_NE(value, dataPassword);
        EXPECT_FALSE(QByteArray::fromBase64(value.toLatin1()).contains(dataPassword.toUtf8()));
        for (const QString& key : keys)
            EXPECT_FALSE(HideService::decryptString(value, key)) << "opens with a key the program holds";
    }
    // With the passcode the data password does come back, so the checks above didn't pass merely
    // because it had been lost.
    EXPECT_EQ(PasscodeService::getOPassword("current"), dataPassword);
}

TEST_F(PasscodeStoreTest, StoreUnderAnotherStorePasswordIsUnreadable)
{
    create("pass", "hint");
    QVariantMap stored = *storedDictionary();
    writeStore(stored, "another store password");
    // The readers fall back on the previous copy when the store can't be opened; it has to go for
    // the failure to show.
    ASSERT_EQ(FileSystem::removeFile(storePath() + ".previous"), 0);
    const QByteArray before = storeBytes();

    struct Reader {
        const char* name;
        std::function<bool()> failed;
    };
    const Reader readers[] = {
        {"checkPasscode", [] { return !PasscodeService::checkPasscode("pass"); }},
        {"getHint", [] { return !PasscodeService::getHint(); }},
        {"getOPassword", [] { return !PasscodeService::getOPassword("pass"); }},
    };
    // The readers have no message to return, so an unreadable store shows as one log line from
    // each. The two updates further down report "decrypt fail" in their Result instead and log
    // nothing.
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        Console console;
        const bool failed = reader.failed();
        const QStringList lines = console.lines();
        EXPECT_TRUE(failed);
        ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join('\n'));
        // The search is by substring and minds case, so a log line with the lower-case word
        // "passcode" in it would fail on "pass" as well.
        for (const char* secret : {"pass", "hint", "another store password"})
            EXPECT_FALSE(lines[0].contains(secret)) << qPrintable(lines[0]);
        EXPECT_FALSE(lines[0].contains(PasscodeService::plistPassword()));
    }

    Console console;
    const Result hint = PasscodeService::updateHint("new hint");
    const Result passcode = PasscodeService::updatePasscode("new", "pass");
    EXPECT_EQ(console.lines(), QStringList());
    EXPECT_FALSE(hint.ok);
    EXPECT_EQ(hint.message, "decrypt fail");
    EXPECT_FALSE(passcode.ok);
    EXPECT_EQ(passcode.message, "decrypt fail");
    EXPECT_EQ(storeBytes(), before);
}

TEST_F(PasscodeStoreTest, MissingOrMalformedStoreFailsQuietly)
{
    // Shared by a missing store and one of the wrong shape: both act as no store, with no log line
    // and no message, unlike a store that fails to decrypt.
    const auto expectNoStore = [] {
        Console console;
        EXPECT_FALSE(PasscodeService::checkPasscode("pass"));
        EXPECT_FALSE(PasscodeService::getHint());
        EXPECT_FALSE(PasscodeService::getOPassword("pass"));
        const Result hint = PasscodeService::updateHint("hint");
        const Result passcode = PasscodeService::updatePasscode("new", "pass");
        EXPECT_EQ(console.lines(), QStringList());
        EXPECT_EQ(hint.ok || passcode.ok, false);
        // The joined text is empty only if both messages are.
        EXPECT_EQ(hint.message + passcode.message, "");
    };
    {
        SCOPED_TRACE("missing");
        expectNoStore();
        // The two updates must not have made a store where there was none.
        EXPECT_FALSE(FileSystem::exists(storePath()));
    }
    {
        SCOPED_TRACE("sealed, but not a dictionary");
        // An array sealed under the right store password decrypts well, so the refusal has to come
        // from the type of what is inside.
        const std::optional<QByteArray> array = Zovo::PropertyList::toData(QVariantList{"Passcode"},
                                                                             Zovo::PropertyList::Format::Binary);
        ASSERT_TRUE(array);
        ASSERT_TRUE(TestFiles::writeFile(storePath(), *Cipher::encrypt(*array, PasscodeService::plistPassword())));
        expectNoStore();
    }
    {
        SCOPED_TRACE("a dictionary without text entries");
        // QVariant would readily turn 7 into the text "7"; entries of another type have to count
        // as absent instead of being converted.
        writeStore({{"Passcode", 7}, {"Hint", QVariantList{}}}, PasscodeService::plistPassword());
        Console console;
        EXPECT_FALSE(PasscodeService::checkPasscode("pass"));
        EXPECT_FALSE(PasscodeService::getHint());
        EXPECT_EQ(console.lines(), QStringList());
    }
}

// The check is on the exact UTF-8 bytes of what is typed.
TEST_F(PasscodeStoreTest, CaseAndNormalisationVariantsFail)
{
    const QString passcode = QString::fromUtf8("Caf\u00e9 \u00c5ngstr\u00f6m");
    create(passcode, "hint");
    EXPECT_TRUE(PasscodeService::checkPasscode(passcode));
    // The first two differ in case, the others in normalisation. U+212B becomes U+00C5 under
    // composition, so a check that normalised its input first would accept the fourth.
    const QString variants[] = {
        QString::fromUtf8("caf\u00e9 \u00e5ngstr\u00f6m"),
        QString::fromUtf8("CAF\u00c9 \u00c5NGSTR\u00d6M"),
        passcode.normalized(QString::NormalizationForm_D),
        QString::fromUtf8("Caf\u00e9 \u212bngstr\u00f6m"), // ANGSTROM SIGN, canonically equal
        passcode.normalized(QString::NormalizationForm_KD),
    };
    for (const QString& variant : variants) {
        // Guards the test itself: a variant equal to the passcode would rightly be accepted.
        ASSERT_NE(variant, passcode);
        EXPECT_FALSE(PasscodeService::checkPasscode(variant)) << qPrintable(variant);
    }
}

TEST_F(PasscodeStoreTest, TemplateEntriesSurviveRewrites)
{
    QTemporaryDir bundle;
    ASSERT_TRUE(bundle.isValid());
    const QVariantMap extras{
        {"Version", qint64(3)},
        {"Flags", QVariantList{true, "x", 2.5}},
        {"Nested", QVariantMap{{"a", QByteArray("\x00\x01", 2)}}},
        {"Created", QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC)},
    };
    // The seed also carries two entries that create must not take over: its hint gives way to the
    // one passed in, and its oPasscode is dropped, or a new store would claim a data password it
    // never had.
    QVariantMap seed = extras;
    seed.insert("Hint", "template hint");
    seed.insert("oPasscode", "left in a template by mistake");
    const std::optional<QByteArray> xml = Zovo::PropertyList::toData(seed, Zovo::PropertyList::Format::Xml);
    ASSERT_TRUE(xml);
    ASSERT_TRUE(TestFiles::writeFile(bundle.filePath("HideInfo.plist"), *xml));
    // Makes create() start from the template just written instead of the application's own.
    const BundleRoot root(bundle.path());

    create("pass", "hint");
    EXPECT_EQ(PasscodeService::getOPassword("pass"), "");
    ASSERT_TRUE(PasscodeService::updateHint("new hint").ok);
    ASSERT_TRUE(PasscodeService::updatePasscode("next", "pass").ok);
    EXPECT_EQ(PasscodeService::getOPassword("next"), "pass");

    const std::optional<QVariantMap> stored = storedDictionary();
    ASSERT_TRUE(stored);
    for (auto it = extras.cbegin(); it != extras.cend(); ++it)
        EXPECT_EQ(stored->value(it.key()), it.value()) << qPrintable(it.key());
    // Four extras plus Hint, Passcode and the oPasscode that the change to "next" added make 7, so
    // nothing else crept in.
    EXPECT_EQ(stored->size(), extras.size() + 3);
}

TEST_F(PasscodeStoreTest, MissingOrMalformedTemplateWritesNothing)
{
    QTemporaryDir bundle;
    ASSERT_TRUE(bundle.isValid());
    const BundleRoot root(bundle.path());
    // The null array stands for a template that isn't there, so it has to come first: later rounds
    // leave a file in the folder.
    for (const QByteArray& contents : {QByteArray(), QByteArray("<plist><array/></plist>"), QByteArray("garbage")}) {
        if (!contents.isNull()) {
            ASSERT_TRUE(TestFiles::writeFile(bundle.filePath("HideInfo.plist"), contents));
        }
        const Result result = PasscodeService::createHideInfo("pass", "hint");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "");
        EXPECT_EQ(supportEntries(), QStringList());
    }
}

// The real thing: rewrites killed at arbitrary instants.
TEST_F(PasscodeStoreTest, KilledRewritesLeaveAWholeStore)
{
    create("pass", "hint 0");
    // Hint updates have to carry this entry over unchanged, so it is compared after every kill.
    const QVariant checkValue = storedDictionary()->value("Passcode");
    // The wait grows from 3 ms in round 0 to 3000 + 11 * 2000 = 25000 microseconds in round 11, so
    // that the kills fall at different points of a rewrite.
    for (int round = 0; round < 12; ++round) {
        // A fork copies unflushed output buffers, and the child could then print the same text a
        // second time.
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child can't go on into the rest of the test; the signal
            // is what stops it.
            for (int i = 1;; ++i)
                (void)PasscodeService::updateHint(QStringLiteral("hint %1").arg(i));
        }
        ::usleep(static_cast<useconds_t>(3000 + round * 2000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Shows that a signal ended the child, rather than an exit of its own.
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::optional<QVariantMap> stored = storedDictionary();
        ASSERT_TRUE(stored) << "round " << round;
        // Which rewrite came last is unknown, so any number will do, including the 0 of a child
        // killed before its first.
        EXPECT_TRUE(stored->value("Hint").toString().startsWith("hint ")) << "round " << round;
        EXPECT_EQ(stored->value("Passcode"), checkValue);
    }
    (void)FileSystem::sweepTemporaryFiles(m_support);
    EXPECT_TRUE(PasscodeService::checkPasscode("pass"));
    EXPECT_EQ(supportEntries(), QStringList({".Zovo", "HideInfo.plist", "HideInfo.plist.previous"}));
}

// Reads the template through the fixture's bundle, where the tests above put folders of their own
// in its place.
TEST_F(PasscodeStoreTest, ShippedTemplateIsADictionaryWithoutAKeptPassword)
{
    const std::optional<QByteArray> bytes = Zovo::Bundle::read("HideInfo.plist");
    ASSERT_TRUE(bytes);
    const std::optional<QVariant> root = Zovo::PropertyList::fromData(*bytes);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->typeId(), QMetaType::QVariantMap);
    EXPECT_FALSE(root->toMap().contains("oPasscode"));
}
