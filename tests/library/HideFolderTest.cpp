/*
 * Runs the hiding of whole folders against a temporary library and table: a tree is written,
 * hidden, restored and hidden again, and after a step the outcome, the table's rows and the files
 * on disk are compared. Hiding goes through EngineCalls::hideFolder; the entry built from the
 * resulting rows is then handed to EngineCalls::toggleFolder, which goes one way or the other by
 * what the entry shows. Failures come from FaultInjection, from the table's failInserts switch, or
 * from files the tests plant and damage. Armed faults are shared state and outlast the call they
 * were meant for, so they are reset before the tree is used again.
 */
#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Service/FileHiding.h"
#include "Service/FolderHiding.h"
#include "Service/HideService.h"
#include "Service/MessageKey.h"
#include "Service/TreeReport.h"

#include "EngineCalls.h"
#include "EngineTest.h"
#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

using namespace Zovo;
using Call = FaultInjection::Call;

namespace {

// These are compared with the engine's outcome as whole strings, so a new wording there has to be
// repeated here, odd grammar included.
const QString listedMessage = QStringLiteral("The file is in the list. You don't need to add the file again.");
const QString interrupted = QStringLiteral("encrypt folder progress interrupt");
const QString changeFailed = QStringLiteral("some file had recovery but folder recovery fail,please check it");
const QString noFile = QStringLiteral("no file in folder");
const QString libraryFolder = QStringLiteral("folder in support folder");

// A table whose tree writes can be made to fail.
class FlakyTable : public HideTable {
public:
    using HideTable::HideTable;
    // Set before one call and cleared after it by the test. It is atomic so that an insert running
    // on another thread may read it meanwhile.
    std::atomic<bool> failInserts{false};
    // When told to fail, it returns before the base class is reached: readyToCommit is not called
    // and no row gets to the database, so the caller sees a refused write and nothing half
    // written.
    Result insertRows(const Rows& rows, const Gate& readyToCommit) override
    {
        return failInserts ? Result{false, "disk I/O error"} : HideTable::insertRows(rows, readyToCommit);
    }
};

// The fixture is built on FlakyTable so that tests can reach failInserts through the same table
// the engine is given.
class HideFolderTest : public EngineTest<FlakyTable> {
protected:
    // Checks only the paths it is given. A file too many goes unnoticed, so tests that care also
    // compare TestFiles::listFiles. The bytes are compared inside EXPECT_TRUE so that a mismatch
    // prints the path and not hundreds of kilobytes.
    static void expectContents(const QString& root, const Contents& contents)
    {
        for (const auto& [path, bytes] : contents)
            EXPECT_TRUE(TestFiles::readFile(root + QLatin1Char('/') + path) == bytes) << qPrintable(path);
    }

    // Looks at the top level only, where each tree has its one folder. Hidden and system entries
    // are included, so a leftover can't slip by because of its name; TestFiles::listFiles is the
    // one that goes down into folders.
    QStringList libraryEntries() const
    {
        return QDir(folder.library).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    // Asking again after a change gives the next toggle an entry that matches the rows as they
    // stand then.
    std::shared_ptr<DetailInfo> entry(const QString& root) const
    {
        return EngineCalls::folderEntry(table, root, password);
    }
};

TEST_F(HideFolderTest, NestedTreeLiesFlatRestoresWithItsFoldersAndGoesBackIntoItsNumbers)
{
    // The root's own name has a space and a letter outside ASCII, as it is the name that gets
    // encrypted into a file name in the library.
    const QString root = user(QString::fromUtf8("My Docs ü"));
    // Six files, so six rows are expected below. They cover an empty file, a dot file, two levels
    // of folders and a folder whose name merely begins with .DS_Store, which must be hidden like
    // any other.
    const Contents hidden = {
        {"a.txt", TestFiles::randomBytes(300 * 1024, 1)},
        {".hidden", TestFiles::randomBytes(5000, 2)},
        {"empty.bin", QByteArray()},
        {"sub/b.txt", TestFiles::randomBytes(70'000, 3)},
        {QString::fromUtf8("sub/deeper/c ü.txt"), TestFiles::randomBytes(4096, 4)},
        {".DS_Store_old/x", TestFiles::randomBytes(100, 5)},
    };
    write(root, hidden);
    // Written apart from the expected contents: the counts of copies and rows below would be eight
    // instead of six if these two were hidden too.
    write(root, {{".DS_Store", "finder"}, {"sub/.DS_Store", "finder"}});
    ASSERT_TRUE(QDir().mkpath(root + "/emptySub/emptier"));

    ASSERT_EQ(EngineCalls::hideFolder(table, root, password), (Outcome{true, ""}));
    EXPECT_FALSE(FileSystem::exists(root)) << "the folder goes with its .DS_Store files and empty folders";

    // One private encrypted root folder holding every file flat, under numbers.
    const QStringList roots = libraryEntries();
    ASSERT_EQ(roots.size(), 1);
    const QString copyRoot = folder.library + '/' + roots.front();
    // The encrypted name has to serve as a single path component, so the pattern has no room for a
    // slash.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9+=~]+$").match(roots.front()).hasMatch()) << qPrintable(roots.front());
    EXPECT_EQ(FileSystem::identity(copyRoot)->mode & 0777, 0700u);
    const QStringList copies = TestFiles::listFiles(copyRoot);
    ASSERT_EQ(copies.size(), qsizetype(hidden.size()));
    // Turning the number back into text rejects other spellings of it: "007" reads as 7, which
    // prints as "7" and differs. A name that is no number reads as 0 and falls below the range.
    for (const QString& copy : copies) {
        const qint64 n = copy.toLongLong();
        EXPECT_TRUE(n >= 1 && n <= 10'000'000 && QString::number(n) == copy) << qPrintable(copy);
        EXPECT_EQ(FileSystem::identity(copyRoot + '/' + copy)->mode & 0777, 0600u);
    }
    for (const auto& [path, bytes] : hidden)
        EXPECT_TRUE(EngineCalls::filesHolding(folder.library, bytes).isEmpty()) << qPrintable(path);

    const auto rows = EngineCalls::listedRows(table);
    ASSERT_EQ(rows.size(), hidden.size());
    std::set<QString> origins;
    std::set<qint64> ids;
    // Two levels are recorded for each file. For sub/deeper/c ü.txt the root folder path is the
    // tree's root, while the folder path is root/sub/deeper. The folder digest is taken from the
    // root and so is the same in all rows of the tree; the other digest is taken from the file's
    // own path.
    for (const auto& row : rows) {
        const QString origin = decrypt(row->originPath());
        origins.insert(origin.mid(root.size() + 1));
        ids.insert(row->id());
        EXPECT_EQ(decrypt(row->rootFolderPath()), root);
        EXPECT_EQ(row->folderMD5(), table->pathDigest(root, password));
        EXPECT_EQ(decrypt(row->folderPath()), FileSystem::parentPath(origin));
        EXPECT_EQ(decrypt(row->title()), QFileInfo(origin).fileName());
        EXPECT_EQ(FileSystem::parentPath(decrypt(row->encryptPath())), copyRoot);
        EXPECT_EQ(row->MD5(), table->pathDigest(origin, password));
        EXPECT_EQ(row->type(), "Folder");
        EXPECT_EQ(row->label(), table->labelDigest("Documents", password));
        EXPECT_TRUE(row->state());
        EXPECT_FALSE(row->fileID().isEmpty());
    }
    std::set<QString> expected;
    for (const auto& [path, bytes] : hidden)
        expected.insert(path);
    EXPECT_EQ(origins, expected);
    // The table starts out empty, so the six rows take the numbers from 0 without a gap.
    EXPECT_EQ(ids, (std::set<qint64>{0, 1, 2, 3, 4, 5}));

    // The list shows one folder entry; restoring it brings the tree back, folders made again.
    auto tree = entry(root);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->children.size(), qsizetype(hidden.size()));
    EXPECT_EQ(HideService::getChildrenCheckStatus(tree), CheckState::On);
    ASSERT_EQ(EngineCalls::toggleFolder(table, tree, password), (Outcome{true, ""}));
    expectContents(root, hidden);
    // Together with the contents this proves that nothing else came back, such as the .DS_Store
    // files removed with the tree.
    EXPECT_EQ(TestFiles::listFiles(root).size(), qsizetype(hidden.size()));
    EXPECT_FALSE(FileSystem::exists(root + "/emptySub")) << "nothing records empty folders";
    // Both places are checked: the row object the entry holds, which a list on screen would still
    // be showing, and the row as the table stores it.
    for (const auto& child : tree->children) {
        EXPECT_FALSE(child->hideInfo->state()) << "flipped in place";
        EXPECT_FALSE(stored(child->hideInfo->id())->state());
    }
    EXPECT_TRUE(TestFiles::listFiles(copyRoot).isEmpty());
    EXPECT_TRUE(FileSystem::isDirectory(copyRoot)) << "the tree's folder stays for hiding it again";

    // Hidden again: every file under its old number, the rows unchanged but for their state.
    tree = entry(root);
    EXPECT_EQ(HideService::getChildrenCheckStatus(tree), CheckState::Off);
    ASSERT_EQ(EngineCalls::toggleFolder(table, tree, password), (Outcome{true, ""}));
    EXPECT_FALSE(FileSystem::exists(root));
    // The names were collected at the first hiding. Getting the same list again means that no new
    // numbers were drawn, which the recorded paths depend on.
    EXPECT_EQ(TestFiles::listFiles(copyRoot), copies);
    // These row objects date from the first hiding, and the encrypted texts themselves are
    // compared, so even encrypting the same path afresh would show up as a difference.
    for (const auto& row : rows) {
        const auto now = stored(row->id());
        EXPECT_TRUE(now->state());
        EXPECT_EQ(now->encryptPath(), row->encryptPath());
        EXPECT_EQ(now->originPath(), row->originPath());
    }
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    expectContents(root, hidden);
}

// Only files named exactly ".DS_Store" are passed over; whatever was not hidden stays, and what
// could not be read is named.
TEST_F(HideFolderTest, WhatIsNotHiddenStaysWithTheFolder)
{
    const QString root = user("tree");
    write(root, {{"a", "one"}, {"sub/b", "two"}, {"sub/secret", "2"}, {"locked/c", "three"}, {"locked/d/e", "four"}});
    // The bytes FF FE are not valid UTF-8, so a QString can't carry this name unchanged; the file
    // is made, looked up and removed with the raw bytes.
    const QByteArray odd = QFile::encodeName(root) + "/\xff\xfe.txt";
    const int fd = ::open(odd.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::symlink("a", QFile::encodeName(root + "/link").constData()), 0);
    // Listing "locked" fails, so neither c nor d/e is ever found. The report therefore names the
    // folder once and not the files below it, while the unreadable single file is named itself.
    FaultInjection::failCallOn(Call::ListDir, QFile::encodeName(root + "/locked"), EACCES);
    FaultInjection::failCallOn(Call::Open, QFile::encodeName(root + "/sub/secret"), EACCES);

    // The link and the file with the odd name stay as well but are not in the expected report,
    // which has to match exactly.
    const QString report = TreeReport::message(MessageKey::treeHiddenInPart, root,
                                               {{TreeReport::Reason::Unreadable, root + "/locked"},
                                                {TreeReport::Reason::Unreadable, root + "/sub/secret"}});
    ASSERT_EQ(EngineCalls::hideFolder(table, root, password), (Outcome{true, report}));
    // Lifted before the checks, which read the very files and folders the faults were set on.
    FaultInjection::reset();
    EXPECT_EQ(EngineCalls::listedRows(table).size(), 2u);
    EXPECT_FALSE(FileSystem::exists(root + "/a"));
    EXPECT_FALSE(FileSystem::exists(root + "/sub/b"));
    EXPECT_EQ(TestFiles::readFile(root + "/sub/secret"), "2");
    EXPECT_EQ(TestFiles::readFile(root + "/locked/c"), "three");
    EXPECT_EQ(TestFiles::readFile(root + "/locked/d/e"), "four");
    EXPECT_EQ(::access(odd.constData(), F_OK), 0);
    EXPECT_TRUE(QFileInfo(root + "/link").isSymLink());

    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    expectContents(root, {{"a", "one"}, {"sub/b", "two"}});
    ::unlink(odd.constData()); // a name the temporary folder can't remove
}

// Files that change while the tree is hidden, just before each is looked at to be removed, stay
// with their newest bytes and are named; the rest is hidden. The same when hiding the tree again.
TEST_F(HideFolderTest, FilesChangedWhileTheTreeIsHiddenStayAndAreNamed)
{
    const QString root = user("tree");
    write(root, {{"a", "one"}, {"s/b", "two"}, {"s/c", "three"}, {"d", "four"}});
    // The change is run just before the second look at the file: the copy has already been made
    // from the old bytes, and only the check before removal can still notice. Run before the first
    // look, it would merely be copied along and the test would prove nothing.
    auto beforeItsCheck = [](const QString& file, std::function<void()> change) {
        // A file is looked at by its path as it is opened to be copied, then before its removal.
        FaultInjection::beforeCall(Call::Stat, QFile::encodeName(file), 2, std::move(change));
    };
    // Returns the change to be run later, so path and bytes are captured by value; the arguments
    // are gone by the time it is called.
    auto append = [](const QString& file, const QByteArray& bytes) {
        return [file, bytes] {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::Append));
            out.write(bytes);
        };
    };
    // The two changes differ in kind. Appending keeps the same file and makes it longer, while the
    // save below puts another file in its place by renaming, so both ways of telling a change are
    // needed.
    beforeItsCheck(root + "/s/b", append(root + "/s/b", " more"));
    beforeItsCheck(root + "/s/c", [&] { // an editor's save
        ASSERT_TRUE(TestFiles::writeFile(root + "/s/c.new", "three, saved"));
        ASSERT_EQ(::rename(QFile::encodeName(root + "/s/c.new").constData(), QFile::encodeName(root + "/s/c").constData()),
                  0);
    });
    const QString report = TreeReport::message(
        MessageKey::treeHiddenInPart, root,
        {{TreeReport::Reason::Changed, root + "/s/b"}, {TreeReport::Reason::Changed, root + "/s/c"}});
    ASSERT_EQ(EngineCalls::hideFolder(table, root, password), (Outcome{true, report}));
    FaultInjection::reset();

    expectContents(root, {{"s/b", "two more"}, {"s/c", "three, saved"}});
    EXPECT_FALSE(FileSystem::exists(root + "/a"));
    EXPECT_FALSE(FileSystem::exists(root + "/d"));
    EXPECT_FALSE(EngineCalls::rowOf(table, root + "/s/b", true));
    EXPECT_FALSE(EngineCalls::rowOf(table, root + "/s/c", true));
    EXPECT_EQ(EngineCalls::listedRows(table).size(), 2u);
    // Only the copies of a and d are left. A copy of s/b or s/c would hold old bytes that no row
    // leads to.
    EXPECT_EQ(TestFiles::listFiles(folder.library).size(), 2) << "the copies of the changed files went";
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    expectContents(root, {{"a", "one"}, {"s/b", "two more"}, {"s/c", "three, saved"}, {"d", "four"}});

    // This entry has just a and d as children, because s/b and s/c got no rows. They lie in the
    // folder as strangers now, and hiding again neither takes nor reports them.
    const auto restored = entry(root);
    beforeItsCheck(root + "/a", append(root + "/a", " again"));
    ASSERT_EQ(EngineCalls::toggleFolder(table, restored, password),
              (Outcome{true, TreeReport::message(MessageKey::treeHiddenInPart, root,
                                                 {{TreeReport::Reason::Changed, root + "/a"}})}));
    FaultInjection::reset();
    EXPECT_EQ(TestFiles::readFile(root + "/a"), "one again");
    EXPECT_FALSE(FileSystem::exists(root + "/d"));
    // Unlike at the first hiding, the row existed before and is kept. It goes on saying shown,
    // which is true of the file, so a later toggle can still hide it.
    EXPECT_FALSE(EngineCalls::rowOf(table, root + "/a", true)->state());
    EXPECT_TRUE(EngineCalls::rowOf(table, root + "/d", true)->state());
    EXPECT_EQ(TestFiles::listFiles(folder.library).size(), 1) << "the new copy of the changed file went";
    // Only d is brought back, through its own row. That shows its new copy is whole although its
    // neighbour was turned down, and leaves the newer bytes of a alone.
    ASSERT_EQ(EngineCalls::toggle(table, EngineCalls::rowOf(table, root + "/d", true), password), (Outcome{true, ""}));
    expectContents(root, {{"a", "one again"}, {"d", "four"}});
}

// A file with other names would stay readable under them: it stays, named, and so do its names.
TEST_F(HideFolderTest, FilesWithOtherNamesStayAndAreNamed)
{
    auto link = [](const QString& file, const QString& other) {
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    };
    // Both names of a hard link lead to the same bytes. Removing root/b would leave them readable
    // at "b elsewhere", so b stays while a is hidden, and the outcome still counts as a success.
    const QString root = user("tree");
    write(root, {{"a", "one"}, {"b", "two"}});
    link(root + "/b", user("b elsewhere"));
    ASSERT_EQ(EngineCalls::hideFolder(table, root, password),
              (Outcome{true, TreeReport::message(MessageKey::treeHiddenInPart, root,
                                                 {{TreeReport::Reason::Linked, root + "/b"}})}));
    EXPECT_FALSE(FileSystem::exists(root + "/a"));
    EXPECT_EQ(TestFiles::readFile(root + "/b"), "two");
    EXPECT_EQ(TestFiles::readFile(user("b elsewhere")), "two");
    EXPECT_EQ(EngineCalls::listedRows(table).size(), 1u);

    // Nothing else to hide: nothing is, and that is said.
    const QString only = user("only links");
    write(only, {{"c", "three"}});
    link(only + "/c", user("c elsewhere"));
    EXPECT_EQ(EngineCalls::hideFolder(table, only, password),
              (Outcome{false, TreeReport::message(MessageKey::treeNotHidden, only,
                                                  {{TreeReport::Reason::Linked, only + "/c"}})}));
    EXPECT_EQ(TestFiles::readFile(only + "/c"), "three");
    // The one folder left belongs to the first tree. With no file to hold, the second tree must
    // not leave an empty folder behind.
    EXPECT_EQ(libraryEntries().size(), 1) << "the second tree's folder went";
}

// Folders made one inside the other below a folder, each opened: past the system's path limit
// they can only be reached this way. Taken apart from the bottom up when it goes, as the temporary
// folder's removal can't reach that deep.
struct FolderChain {
    // Each folder is made and opened relative to its parent's descriptor, so the system is handed
    // one name of 200 bytes at a time and not the growing path. It stops at the first failure,
    // which the caller notices by the length of the path.
    FolderChain(const QString& top, int count) : name(200, 'd')
    {
        path = top;
        folders.push_back(::open(QFile::encodeName(top).constData(), O_DIRECTORY | O_RDONLY));
        for (int i = 0; i < count && folders.back() >= 0; ++i) {
            if (::mkdirat(folders.back(), name.constData(), 0700) != 0)
                break;
            folders.push_back(::openat(folders.back(), name.constData(), O_DIRECTORY | O_RDONLY));
            path += '/' + QString::fromLatin1(name);
        }
    }
    // A folder can only be removed once it is empty, hence the file first and then the folders
    // from the deepest up, each through its parent. The count stops above 0 because the top folder
    // is not the chain's to remove. Errors are ignored, as a test may have removed parts already.
    ~FolderChain()
    {
        (void)::unlinkat(folders.back(), "bottom", 0);
        for (std::size_t i = folders.size() - 1; i > 0; --i) {
            ::close(folders[i]);
            (void)::unlinkat(folders[i - 1], name.constData(), AT_REMOVEDIR);
        }
        ::close(folders.front());
    }
    // Lent, not handed over: the destructor closes it, so callers must not.
    int bottom() const { return folders.back(); }

    const QByteArray name;
    QString path; // of the bottom folder
    // The first is the top folder and each later one lies in the one before it. They stay open for
    // the whole life of the chain, since the deep ones could not be opened again by path.
    std::vector<int> folders;
};

// A tree deeper than the system's path limit: what lies too deep stays, named, and the folder
// holding it is never called empty.
TEST_F(HideFolderTest, WhatLiesTooDeepStaysAndIsNamed)
{
    const QString root = user("deep");
    write(root, {{"top", "shallow"}});
    // 22 folders add 22 × 201 = 4422 bytes, a slash included for each. Where PATH_MAX is 4096,
    // that passes the 4296 demanded below whatever the root's length.
    const FolderChain chain(root, 22);
    // The extra 200 puts the bottom folder's parent past the limit too: at 4297 bytes or more,
    // taking off 201 still leaves 4096. The first unreachable folder thus lies above the bottom,
    // with more below it.
    ASSERT_GT(chain.path.toUtf8().size(), PATH_MAX + 200);
    // Finds the first folder whose path is too long, the one the report should name. PATH_MAX
    // counts the closing null, so a path of exactly that many bytes already fails. With a root of
    // 50 bytes, 20 names give 4070, which still fits, and the 21st gives 4271.
    QString tooDeep = root;
    while (tooDeep.toUtf8().size() < PATH_MAX)
        tooDeep += '/' + QString::fromLatin1(chain.name);
    const int bottom = ::openat(chain.bottom(), "bottom", O_CREAT | O_WRONLY, 0600);
    ASSERT_EQ(::write(bottom, "deep down", 9), 9);
    ::close(bottom);

    ASSERT_EQ(EngineCalls::hideFolder(table, root, password),
              (Outcome{true, TreeReport::message(MessageKey::treeHiddenInPart, root,
                                                 {{TreeReport::Reason::TooDeep, tooDeep}})}));
    EXPECT_FALSE(FileSystem::exists(root + "/top"));
    // Zeroed and larger than the nine bytes read, so what arrives is a terminated string for the
    // comparison.
    char bytes[16] = {};
    const int kept = ::openat(chain.bottom(), "bottom", O_RDONLY);
    EXPECT_EQ(::read(kept, bytes, sizeof bytes), 9);
    EXPECT_STREQ(bytes, "deep down");
    ::close(kept);
    // The table has a row for "top" alone. Its restore has to work inside a root that is still
    // there, with the deep folders in it.
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    expectContents(root, {{"top", "shallow"}});
}

// A folder that can't be read, or only one: nothing is hidden, and what stays is named.
TEST_F(HideFolderTest, NothingReadableIsNothingHiddenAndSaysWhat)
{
    const QString root = user("tree");
    write(root, {{"locked/a", "one"}});
    FaultInjection::failCallOn(Call::ListDir, QFile::encodeName(root + "/locked"), EACCES);
    // With a file hidden beside it, an unreadable folder makes a success with a report. Here no
    // file is left to hide, so the same reason comes with a failure, and the tree's folder in the
    // library goes.
    EXPECT_EQ(EngineCalls::hideFolder(table, root, password),
              (Outcome{false, TreeReport::message(MessageKey::treeNotHidden, root,
                                                  {{TreeReport::Reason::Unreadable, root + "/locked"}})}));
    FaultInjection::reset();
    EXPECT_EQ(TestFiles::readFile(root + "/locked/a"), "one");
    EXPECT_TRUE(libraryEntries().isEmpty());
}

// The database, the label list and the passcode store lie beside the library: hiding them would
// take away what every hidden item needs to come back.
TEST_F(HideFolderTest, TheFolderHoldingTheLibraryIsNeverHidden)
{
    // One file is hidden and shown again first, so that the database exists and has a row before
    // the support folder is listed for comparison.
    write(user(), {{"a", "one"}, {"b/c", "two"}});
    ASSERT_EQ(EngineCalls::hide(table, user("a"), password), (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::toggle(table, EngineCalls::listedRows(table).front(), password), (Outcome{true, ""}));
    const QStringList support = TestFiles::listFiles(folder.support);
    ASSERT_TRUE(support.contains("db.sqlite3"));
    for (const QString& inside : {folder.support, folder.library})
        EXPECT_EQ(EngineCalls::hideFolder(table, inside, password), (Outcome{false, libraryFolder}));

    // A folder that holds it: everything else is hidden, the support folder stays as it was.
    const QString all = folder.dir.path();
    // Kept outside the folder that is hidden below; otherwise the link would be part of the tree
    // it points to.
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath("link to all");
    ASSERT_EQ(::symlink(QFile::encodeName(all).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(EngineCalls::hideFolder(table, link + '/' + QFileInfo(folder.support).fileName(), password),
              (Outcome{false, libraryFolder}))
        << "nor through a link";
    // The file "a" still has a row though it is shown, and one listed file is enough to refuse the
    // whole tree.
    ASSERT_EQ(EngineCalls::hideFolder(table, all, password), (Outcome{false, listedMessage}));
    // Taking away the file is enough to lift the refusal, though its row stays in the list: what
    // counts is a listed file actually found in the tree.
    ASSERT_EQ(FileSystem::removeFile(user("a")), 0);
    ASSERT_EQ(EngineCalls::hideFolder(table, all, password), (Outcome{true, ""}));
    EXPECT_FALSE(FileSystem::exists(user()));
    EXPECT_TRUE(TestFiles::listFiles(folder.support).size() > support.size()) << "the tree's copies came in";
    // The library is expected to change, so its folder is left out; the database and the other
    // files beside it must all still be there.
    for (const QString& file : support) {
        if (!file.startsWith(".Zovo/")) {
            EXPECT_TRUE(FileSystem::exists(folder.support + '/' + file)) << qPrintable(file);
        }
    }
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(all), password), (Outcome{true, ""}));
    // The file "a" is not expected back, as it was deleted here before the tree was hidden.
    expectContents(user(), {{"b/c", "two"}});
}

TEST_F(HideFolderTest, AFailureAnywhereRollsTheWholeTreeBackAfterTheLastReport)
{
    const Contents contents = {{"1", TestFiles::randomBytes(200'000, 1)},
                               {"2/x", TestFiles::randomBytes(3000, 2)},
                               {"3", TestFiles::randomBytes(9000, 3)},
                               {"4", TestFiles::randomBytes(50, 4)}};
    // Each case breaks another stage: opening a file to copy it, writing the rows, and the sync
    // that must come before them. The arming function gets the root because the first two set
    // their fault on a path in it.
    const struct {
        const char* name;
        std::function<void(const QString& root)> arm;
    } cases[] = {
        {"first transfer", [](const QString& root) { FaultInjection::failCallOn(Call::Open, QFile::encodeName(root + "/1"), EIO); }},
        {"last transfer", [](const QString& root) { FaultInjection::failCallOn(Call::Open, QFile::encodeName(root + "/4"), EIO); }},
        {"the rows", [this](const QString&) { table->failInserts = true; }},
        {"sync before the rows", [](const QString&) { FaultInjection::failCall(Call::SyncFs, 1, EIO); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name is also the folder's, so no case meets paths an earlier one used.
        // Library and table are shared by all, and a leftover of one case would fail the next
        // one's checks too.
        const QString root = user(QString::fromLatin1(c.name));
        write(root, contents);
        const qsizetype rowsBefore = qsizetype(EngineCalls::listedRows(table).size());
        c.arm(root);
        FinishLog log;
        EXPECT_EQ(EngineCalls::hideFolder(table, root, password, "Documents", &log), (Outcome{false, interrupted}));
        // Waits before counting, so that a second finish arriving late from the rollback would be
        // caught.
        EXPECT_EQ(log.countAfterSettling(), 1);
        // Both kinds of failure are undone before the disk is checked and before the next case
        // arms its own.
        FaultInjection::reset();
        table->failInserts = false;

        expectContents(root, contents);
        EXPECT_TRUE(libraryEntries().isEmpty()) << "the tree's folder goes whole";
        EXPECT_EQ(qsizetype(EngineCalls::listedRows(table).size()), rowsBefore) << "the tree's rows go in together or not at all";
    }
}

TEST_F(HideFolderTest, TwoTreesOfOneNameNeverShareAFolder)
{
    const Contents first = {{"a", TestFiles::randomBytes(1000, 1)}, {"b", TestFiles::randomBytes(2000, 2)}};
    const Contents second = {{"c", TestFiles::randomBytes(1000, 3)}, {"d", TestFiles::randomBytes(2000, 4)}};
    // The trees have the same last name in different folders. That is the name encrypted for the
    // library, so the two compete for a folder there.
    write(user("one/docs"), first);
    write(user("two/docs"), second);
    ASSERT_EQ(EngineCalls::hideFolder(table, user("one/docs"), password), (Outcome{true, ""}));
    const QStringList firstRoot = libraryEntries();
    ASSERT_EQ(firstRoot.size(), 1);

    // The second tree finds its first name taken, draws another, and is then rolled back.
    FaultInjection::startRecording();
    // The first attempt to make a folder is answered as if the name existed, without any need to
    // predict the name.
    FaultInjection::failCall(Call::MakeDir, 1, EEXIST);
    // Both files refused, whichever the folder lists first: a file copied before the other failed
    // could be listed by then, and the tree's second hide below would be refused as listed.
    for (const char* file : {"two/docs/c", "two/docs/d"})
        FaultInjection::failCallOn(Call::Open, QFile::encodeName(user(file)), EIO);
    EXPECT_EQ(EngineCalls::hideFolder(table, user("two/docs"), password), (Outcome{false, interrupted}));
    // Copied out before the reset, so the checks don't depend on what a reset leaves of the
    // records. An attempt that was refused gets a mark of eight characters, which the comparison
    // below cuts off again.
    std::vector<QByteArray> madeFolders;
    for (const auto& record : FaultInjection::records()) {
        if (record.call == Call::MakeDir)
            madeFolders.push_back(record.path + (record.injected ? " (taken)" : ""));
    }
    FaultInjection::reset();
    ASSERT_EQ(madeFolders.size(), 2u);
    EXPECT_TRUE(madeFolders[0].endsWith(" (taken)"));
    EXPECT_NE(madeFolders[0].chopped(8), madeFolders[1]);

    // The rollback may remove only the folder this call made. The name it found taken belongs to
    // someone else, here standing for the first tree.
    EXPECT_EQ(libraryEntries(), firstRoot);
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(user("one/docs")), password), (Outcome{true, ""}));
    expectContents(user("one/docs"), first);
    // Succeeds only if the failed attempt left no rows, as a listed file would get the tree
    // refused.
    ASSERT_EQ(EngineCalls::hideFolder(table, user("two/docs"), password), (Outcome{true, ""}));
    EXPECT_EQ(libraryEntries().size(), 2);
}

// A restore that fails for one file (its place taken, its copy damaged) keeps what came back:
// those rows say shown and their copies go, only the failing file stays hidden with its copy, and
// once the cause is gone the partly hidden tree comes back whole.
TEST_F(HideFolderTest, ARestoreKeepsWhatCameBackAndCanBeRetried)
{
    const Contents contents = {{"a", TestFiles::randomBytes(5000, 1)},
                               {"b/c", TestFiles::randomBytes(6000, 2)},
                               {"d", TestFiles::randomBytes(7000, 3)},
                               {"e", TestFiles::randomBytes(8000, 4)}};
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a damaged copy" : "a place taken");
        const QString root = user(damaged ? "damaged" : "taken");
        write(root, contents);
        ASSERT_EQ(EngineCalls::hideFolder(table, root, password), (Outcome{true, ""}));
        const QString failing = root + "/d";
        const QString failingCopy = decrypt(EngineCalls::rowOf(table, failing)->encryptPath());
        const QByteArray sealed = TestFiles::readFile(failingCopy);
        if (damaged) {
            // One bit of the last byte is flipped and the length stays the same, so neither size
            // nor presence gives the damage away. The sealed bytes are kept to repair the copy
            // later.
            QByteArray broken = sealed;
            broken[broken.size() - 1] = char(broken[broken.size() - 1] ^ 1);
            ASSERT_TRUE(TestFiles::writeFile(failingCopy, broken));
        } else {
            // The root went with the hidden tree, so it has to be made again before a file can be
            // put in the way.
            ASSERT_TRUE(QDir().mkpath(root));
            ASSERT_TRUE(TestFiles::writeFile(failing, "someone else's"));
        }

        FinishLog log;
        EXPECT_EQ(EngineCalls::toggleFolder(table, entry(root), password, &log), (Outcome{false, changeFailed}));
        EXPECT_EQ(log.countAfterSettling(), 1);
        for (const auto& [path, bytes] : contents) {
            SCOPED_TRACE(path.toStdString());
            const auto row = EngineCalls::rowOf(table, root + '/' + path);
            ASSERT_TRUE(row);
            // For the failing file the row must say hidden and the copy must exist; for the other
            // three both must be the opposite. A row that disagreed with its copy would lose the
            // file or leave a second one.
            const bool fails = root + '/' + path == failing;
            EXPECT_EQ(row->state(), fails);
            EXPECT_EQ(FileSystem::exists(decrypt(row->encryptPath())), fails);
            if (!fails) {
                EXPECT_TRUE(TestFiles::readFile(root + '/' + path) == bytes);
            }
        }
        // With a damaged copy nothing may appear at the file's place, not even a part of it. With
        // the place taken, the file found there has to remain.
        EXPECT_EQ(FileSystem::exists(failing), !damaged);

        if (damaged) {
            ASSERT_TRUE(TestFiles::writeFile(failingCopy, sealed));
        } else {
            ASSERT_EQ(FileSystem::removeFile(failing), 0);
        }
        const auto mixed = entry(root);
        ASSERT_EQ(HideService::getChildrenCheckStatus(mixed), CheckState::Mixed);
        // The switch goes the way it shows: a tree that shows as restored is hidden whole first.
        if (!mixed->status) {
            ASSERT_EQ(EngineCalls::toggleFolder(table, mixed, password), (Outcome{true, ""}));
        }
        // If the entry showed as hidden, this call restores just "d" beside the three already
        // back. If not, the call before has hidden those three again and this one restores all
        // four.
        ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
        expectContents(root, contents);
    }
}

// A tree's folders are gone once it is hidden; a link put where one was leads its restore nowhere.
TEST_F(HideFolderTest, ARestoreNeverFollowsALinkPutWhereTheTreeWas)
{
    const QString root = user("tree");
    const Contents contents = {{"a", "one"}, {"sub/b", "two"}};
    write(root, contents);
    ASSERT_EQ(EngineCalls::hideFolder(table, root, password), (Outcome{true, ""}));
    ASSERT_FALSE(FileSystem::exists(root));
    ASSERT_TRUE(QDir().mkpath(user("elsewhere")));

    // The link first stands in for the root, so both files would pass through it, and then for
    // "sub" alone, so only sub/b would.
    for (const QString& planted : {root, root + "/sub"}) {
        SCOPED_TRACE(planted.toStdString());
        // For the second link the root has to be made first, because it is gone after the hiding
        // and after the first round.
        ASSERT_TRUE(QDir().mkpath(FileSystem::parentPath(planted)));
        ASSERT_TRUE(QFile::link(user("elsewhere"), planted));
        EXPECT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{false, changeFailed}));
        EXPECT_EQ(TestFiles::listFiles(user("elsewhere")), QStringList());
        for (const auto& [path, bytes] : contents) {
            const auto row = EngineCalls::rowOf(table, root + '/' + path);
            // Which files come back depends on where the link is, so the row decides what to
            // check: hidden means its copy is still there, shown means the file is in its place.
            if (row->state()) {
                EXPECT_TRUE(FileSystem::exists(decrypt(row->encryptPath())));
            } else {
                // Came back beside the link, into the very folder it was hidden from.
                EXPECT_TRUE(TestFiles::readFile(root + '/' + path) == bytes);
                // Hidden again on its own, so that the next round and the final restore start from
                // a tree that is hidden whole.
                ASSERT_EQ(EngineCalls::toggle(table, row, password), (Outcome{true, ""}));
            }
        }
        // The link goes first, then whatever the round left of the root. That may be nothing, so
        // the result of removing the tree is not looked at.
        ASSERT_EQ(FileSystem::removeFile(planted), 0);
        (void)FileSystem::removeTree(root);
    }
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    expectContents(root, contents);
}

TEST_F(HideFolderTest, HidingAgainIntoATakenPlaceTakesBackEveryNewCopy)
{
    const QString root = user("tree");
    const Contents contents = {{"a", TestFiles::randomBytes(5000, 1)},
                               {"b", TestFiles::randomBytes(6000, 2)},
                               {"c", TestFiles::randomBytes(7000, 3)}};
    write(root, contents);
    ASSERT_EQ(EngineCalls::hideFolder(table, root, password), (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));

    const auto tree = entry(root);
    // The middle file's old number is occupied, so there are files on both sides of it whose new
    // copies may have to be taken back.
    const QString taken = decrypt(tree->children[1]->hideInfo->encryptPath());
    ASSERT_TRUE(TestFiles::writeFile(taken, "left behind"));
    FinishLog log;
    EXPECT_EQ(EngineCalls::toggleFolder(table, tree, password, &log), (Outcome{false, changeFailed}));
    EXPECT_EQ(log.countAfterSettling(), 1);
    expectContents(root, contents);
    EXPECT_EQ(TestFiles::listFiles(folder.library).size(), 1) << "only what was there before";
    // The file in the way was not made by this call, so the rollback must leave it as it found it.
    EXPECT_EQ(TestFiles::readFile(taken), "left behind");
    for (const auto& child : tree->children) {
        EXPECT_FALSE(child->hideInfo->state());
        EXPECT_FALSE(stored(child->hideInfo->id())->state());
    }

    // With the place free, the same tree goes back under its old numbers, which shows that the
    // rollback left the rows usable.
    ASSERT_EQ(FileSystem::removeFile(taken), 0);
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    EXPECT_FALSE(FileSystem::exists(root));
}

// Hiding again removes the files it hid, then .DS_Store files and emptied folders; nothing else.
TEST_F(HideFolderTest, HidingAgainLeavesWhatWasAddedMeanwhile)
{
    const QString root = user("tree");
    write(root, {{"a", "one"}, {"sub/b", "two"}, {"other/c", "three"}});
    ASSERT_EQ(EngineCalls::hideFolder(table, root, password), (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    // Three additions without rows. "other/new" keeps its folder from being empty, sub/.DS_Store
    // must not keep "sub", and .DS_Store_old only looks like a file that may be removed.
    write(root, {{"other/new", "added"}, {"sub/.DS_Store", "finder"}, {".DS_Store_old", "kept"}});

    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    EXPECT_EQ(TestFiles::listFiles(root), (QStringList{".DS_Store_old", "other/new"}));
    EXPECT_FALSE(FileSystem::exists(root + "/sub"));
}

TEST_F(HideFolderTest, PartlyHiddenTreeGoesTheWayItsSwitchShows)
{
    const QString root = user("tree");
    const Contents contents = {{"a", "one"}, {"b", "two"}, {"c", "three"}};
    write(root, contents);
    ASSERT_EQ(EngineCalls::hideFolder(table, root, password), (Outcome{true, ""}));

    // One file brought back on its own: the others are still hidden.
    auto tree = entry(root);
    // Hiding the tree removed its root, so the folder is made by hand before a single file is
    // brought back into it.
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_EQ(EngineCalls::toggle(table, tree->children[0]->hideInfo, password), (Outcome{true, ""}));
    tree = entry(root);
    ASSERT_EQ(HideService::getChildrenCheckStatus(tree), CheckState::Mixed);

    // Shown as hidden: restoring brings back the hidden ones only.
    tree->status = true;
    // The status is set by hand just before, as a mixed tree could go either way. Set to hidden, b
    // and c are restored while "a", already in place, must not count as a place taken.
    ASSERT_EQ(EngineCalls::toggleFolder(table, tree, password), (Outcome{true, ""}));
    expectContents(root, contents);
    for (const auto& child : tree->children)
        EXPECT_FALSE(child->hideInfo->state());

    // One hidden again on its own; shown as not hidden: hiding takes the shown ones only.
    tree = entry(root);
    ASSERT_EQ(EngineCalls::toggle(table, tree->children[2]->hideInfo, password), (Outcome{true, ""}));
    tree = entry(root);
    ASSERT_EQ(HideService::getChildrenCheckStatus(tree), CheckState::Mixed);
    // The opposite direction: "a" and b are hidden, and c, hidden a moment ago, is passed over.
    // Its copy already exists and would otherwise be met as a file in the way.
    tree->status = false;
    ASSERT_EQ(EngineCalls::toggleFolder(table, tree, password), (Outcome{true, ""}));
    EXPECT_FALSE(FileSystem::exists(root));
    for (const auto& child : tree->children)
        EXPECT_TRUE(stored(child->hideInfo->id())->state());
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    expectContents(root, contents);
}

TEST_F(HideFolderTest, RefusalsAndEmptyTreesFinishOnceBeforeReturning)
{
    write(user("listed"), {{"a", "x"}, {"b", "y"}});
    ASSERT_EQ(EngineCalls::hide(table, user("listed/b"), password), (Outcome{true, ""}));
    // Listed, though shown again: the tree is still refused.
    ASSERT_EQ(EngineCalls::toggle(table, EngineCalls::listedRows(table).front(), password), (Outcome{true, ""}));
    ASSERT_TRUE(QDir().mkpath(user("empty")));
    write(user("finder only"), {{".DS_Store", "x"}, {"sub/.DS_Store", "y"}});
    ASSERT_TRUE(QDir().mkpath(user("finder only/deeper/still")));
    ASSERT_TRUE(TestFiles::writeFile(user("plain file"), "z"));
    // The lengths lie on either side of what fits once encrypted: 120 letters still make a valid
    // file name in the library, 140 do not.
    write(user(QString(120, 'n')), {{"f", "fits"}});
    write(user(QString(140, 'n')), {{"f", "too long"}});
    // This check is about listed files only. An empty folder passes it and is turned down later,
    // when no file is found to hide.
    EXPECT_FALSE(HideService::checkFolder(table, QUrl::fromLocalFile(user("listed")), password));
    EXPECT_TRUE(HideService::checkFolder(table, QUrl::fromLocalFile(user("empty")), password));

    // The last case has two things wrong, an empty folder and no password. The message expected
    // shows that the password is looked at first.
    const struct {
        QString folder;
        QString password;
        Outcome outcome;
    } cases[] = {
        {user("listed"), password, {false, listedMessage}},
        {user("empty"), password, {false, noFile}},
        {user("finder only"), password, {false, noFile}},
        {user("plain file"), password, {false, noFile}},
        {user("missing"), password, {false, noFile}},
        {user(QString(140, 'n')), password, {false, "encrypt root path fail"}},
        {user("empty"), "", {false, "password empty"}},
    };
    const QStringList library = libraryEntries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QStringList before = TestFiles::listFiles(c.folder);
        FinishLog log;
        // The service is called directly, with the log's own callbacks, so that the count can be
        // read the moment the call returns.
        HideService::hideNewFolder(table, QUrl::fromLocalFile(c.folder), "Folder", "Documents", true, c.password,
                                   log.progress(), log.finish());
        ASSERT_EQ(log.count(), 1) << "finished before returning";
        EXPECT_EQ((Outcome{log.first().ok, log.first().message}), c.outcome);
        EXPECT_EQ(log.countAfterSettling(), 1);
        EXPECT_EQ(libraryEntries(), library) << "nothing made";
        EXPECT_EQ(TestFiles::listFiles(c.folder), before);
    }
    // Folders without files are removed along with a tree that was hidden, but a refused tree
    // keeps them.
    EXPECT_TRUE(FileSystem::isDirectory(user("finder only/deeper/still")));
    // Proves that the shorter name fits, and leaves a hidden tree for the password check below.
    EXPECT_EQ(EngineCalls::hideFolder(table, user(QString(120, 'n')), password), (Outcome{true, ""}));

    // A folder entry with no children, or without a password.
    const auto lonely = makeEntry(-1, true, true);
    const auto tree = entry(user(QString(120, 'n')));
    ASSERT_TRUE(tree);
    for (const auto& [folderEntry, pw, message] :
         {std::tuple{lonely, password, noFile}, std::tuple{tree, QString(), QStringLiteral("password empty")}}) {
        FinishLog log;
        HideService::changeFolderStatus(table, folderEntry, pw, log.progress(), log.finish());
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.first().message, message);
    }
    // Turned down before anything was touched, so the row still says hidden.
    EXPECT_TRUE(tree->children.front()->hideInfo->state());
}

// Only a hidden folder's own name becomes a file name in the library (encrypted, so about half as
// long may be used); the names of the files and folders in it, and of a single file, are stored in
// the list only, and may be as long as any file system allows.
TEST_F(HideFolderTest, NamesOfTheLongestLengthHideAndRestore)
{
    const QString longest(255, 'n');
    // The limit counts bytes and not letters: U+00FC takes two bytes in UTF-8, so 127 of them and
    // one n make 127 × 2 + 1 = 255 with only 128 letters.
    const QString longestUtf8 = QString(127, QChar(0xfc)) + 'n'; // 255 bytes of UTF-8
    // The third file has a longest name inside a folder with a longest name. The tree itself is
    // called "tree", as its name is the one that must still fit after encryption.
    const Contents contents = {{longest, "a"}, {longestUtf8, "b"}, {QString(255, 'd') + '/' + longest, "c"}};
    write(user("tree"), contents);
    write(user(), {{longest, "single"}});

    ASSERT_EQ(EngineCalls::hideFolder(table, user("tree"), password), (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::hide(table, user(longest), password), (Outcome{true, ""}));
    EXPECT_FALSE(FileSystem::exists(user("tree")));
    EXPECT_FALSE(FileSystem::exists(user(longest)));
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(user("tree")), password), (Outcome{true, ""}));
    ASSERT_EQ(EngineCalls::toggle(table, EngineCalls::rowOf(table, user(longest)), password),
              (Outcome{true, ""}));
    expectContents(user("tree"), contents);
    EXPECT_EQ(TestFiles::readFile(user(longest)), "single");
}

// Rows recorded as shown keep the files where they are; the tree can be hidden later.
TEST_F(HideFolderTest, AddedAsShownKeepsTheFiles)
{
    // The false handed over below asks for rows that say shown. The files get numbers in the list
    // but no copies, so the library has to stay without files.
    const QString root = user("tree");
    const Contents contents = {{"a", TestFiles::randomBytes(3000, 1)}, {"s/b", TestFiles::randomBytes(4000, 2)}};
    write(root, contents);
    FinishLog log;
    HideService::hideNewFolder(table, QUrl::fromLocalFile(root), "Folder", "Media", false, password, log.progress(),
                               log.finish());
    ASSERT_TRUE(log.first().ok);
    expectContents(root, contents);
    for (const auto& row : EngineCalls::listedRows(table))
        EXPECT_FALSE(row->state());
    EXPECT_TRUE(TestFiles::listFiles(folder.library).isEmpty());
    // The entry shows as not hidden, so the first toggle hides, making the copies for the first
    // time, and the second restores.
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    EXPECT_FALSE(FileSystem::exists(root));
    ASSERT_EQ(EngineCalls::toggleFolder(table, entry(root), password), (Outcome{true, ""}));
    expectContents(root, contents);
}

// Two trees hidden, restored and hidden again at once while the list is read (run under
// ThreadSanitizer).
TEST_F(HideFolderTest, TwoTreesAtOnceWhileTheListIsRead)
{
    // Each tree has 40 files in four folders, from 100 to 27,400 bytes. The seeds run from 0 to 39
    // and from 100 to 139, so a file that ended up with another's bytes would be noticed, within a
    // tree or across the two.
    Contents contents[2];
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 40; ++i)
            contents[t][QStringLiteral("d%1/f%2").arg(i % 4).arg(i)] = TestFiles::randomBytes(100 + i * 700, quint32(t * 100 + i));
        write(user(QStringLiteral("tree%1").arg(t)), contents[t]);
    }

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    // Reads the same row fields that the toggles flip in place, over and over until told to stop.
    // The values are thrown away; reading them is what lets ThreadSanitizer see an access that
    // isn't guarded.
    std::thread reader([&] {
        while (!done) {
            for (const auto& item : table->getDatailInfo("All Files", password)) {
                (void)HideService::getChildrenCheckStatus(item);
                for (const auto& child : item->children)
                    (void)(child->hideInfo->state() && child->hideInfo->encryptPath().isEmpty());
            }
            ++reads;
        }
    });
    // Starts both operations on threads of their own and returns only when both are done, so a
    // step doesn't overlap the next one and the captured trees can be replaced in between.
    auto both = [&](const std::function<Outcome(int)>& op) {
        auto first = std::async(std::launch::async, op, 0);
        auto second = std::async(std::launch::async, op, 1);
        EXPECT_EQ(first.get(), (Outcome{true, ""}));
        EXPECT_EQ(second.get(), (Outcome{true, ""}));
    };
    both([&](int t) { return EngineCalls::hideFolder(table, user(QStringLiteral("tree%1").arg(t)), password); });
    std::shared_ptr<DetailInfo> trees[2] = {entry(user("tree0")), entry(user("tree1"))};
    ASSERT_TRUE(trees[0] && trees[1]);
    // The trees start hidden, so the three passes restore, hide and restore. The number has to
    // stay odd, or the files compared at the end would be in the library.
    for (int pass = 0; pass < 3; ++pass) {
        both([&](int t) { return EngineCalls::toggleFolder(table, trees[t], password); });
        // Fetched again while no toggle is running, so that the next pass goes the other way for
        // both trees.
        trees[0] = entry(user("tree0"));
        trees[1] = entry(user("tree1"));
    }
    // Must come before the join, as the reader's loop ends only on this flag.
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    expectContents(user("tree0"), contents[0]);
    expectContents(user("tree1"), contents[1]);
    std::set<qint64> ids;
    for (const auto& row : EngineCalls::listedRows(table))
        ids.insert(row->id());
    // Two trees of 40 files make 80 rows. If both had been given the same number at once, the set
    // would be smaller.
    EXPECT_EQ(ids.size(), 80u);
}

} // namespace
