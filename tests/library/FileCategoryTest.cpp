/*
 * Checks how files are given type identifiers and how those identifiers decide the category a file
 * may be shown in and filed under. Control runs in two stages: TypeIdentifier turns an extension,
 * MIME type or path into an identifier, and FileCategory and HideService compare that identifier
 * with a ban list, a document list and a media list. The extension table is shared by two tests,
 * so it serves both as expected results and as the set of identifiers that files can get. Tests on
 * real files use a fixture with its own temporary folder, which also clears injected faults after
 * each test. The last test is separate and covers the combined check state of a group of entries.
 */
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Platform/TypeIdentifier.h"
#include "Service/FileCategory.h"
#include "Service/HideService.h"

#include "TestFiles.h"
#include "TestTable.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

using namespace Zovo;
using Call = FaultInjection::Call;

namespace {

// The length is passed explicitly because the bytes contain NULs. Built from the bare literal, the
// array would end at the first NUL and hold 8 bytes instead of 33.
const QByteArray kPngHeader("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89", 33);

// Extension → identifier → where an item added in "All Files" is filed.
const struct {
    // Lower case and without the dot. The test derives the upper-case form itself, so that form
    // needs no row.
    const char* extension;
    // Need not be unique: jpg and jpeg share public.jpeg, and mov and qt share
    // com.apple.quicktime-movie.
    const char* identifier;
    // Follows from the identifier alone, so rows with the same identifier must also have the same
    // category.
    const char* category;
} kExtensions[] = {
    {"pdf", "com.adobe.pdf", "Documents"},
    {"ps", "com.adobe.postscript", "Documents"},
    {"doc", "com.microsoft.word.doc", "Documents"},
    {"docx", "org.openxmlformats.wordprocessingml.document", "Documents"},
    {"xls", "com.microsoft.excel.xls", "Documents"},
    {"xlsx", "org.openxmlformats.spreadsheetml.sheet", "Documents"},
    {"ppt", "com.microsoft.powerpoint.ppt", "Documents"},
    {"pptx", "org.openxmlformats.presentationml.presentation", "Other"},
    {"odt", "org.oasis.opendocument.text", "Documents"},
    {"ods", "org.oasis.opendocument.spreadsheet", "Documents"},
    {"odp", "org.oasis.opendocument.presentation", "Documents"},
    {"rtf", "public.rtf", "Documents"},
    {"rtfd", "com.apple.rtfd", "Documents"},
    {"txt", "public.plain-text", "Documents"},
    {"csv", "public.comma-separated-values-text", "Documents"},
    {"c", "public.c-source", "Documents"},
    {"h", "public.c-header", "Documents"},
    {"cpp", "public.c-plus-plus-source", "Documents"},
    {"hpp", "public.c-plus-plus-header", "Documents"},
    {"m", "public.objective-c-source", "Documents"},
    {"mm", "public.objective-c-plus-plus-source", "Documents"},
    {"java", "com.sun.java-source", "Documents"},
    {"sh", "public.shell-script", "Documents"},
    {"py", "public.python-script", "Other"},
    {"md", "net.daringfireball.markdown", "Other"},
    {"png", "public.png", "Media"},
    {"jpg", "public.jpeg", "Media"},
    {"jpeg", "public.jpeg", "Media"},
    {"gif", "com.compuserve.gif", "Media"},
    {"bmp", "com.microsoft.bmp", "Media"},
    {"ico", "com.microsoft.ico", "Media"},
    {"icns", "com.apple.icns", "Media"},
    {"tif", "public.tiff", "Media"},
    {"tiff", "public.tiff", "Media"},
    {"psd", "com.adobe.photoshop-image", "Media"},
    {"ai", "com.adobe.illustrator.ai-image", "Media"},
    {"eps", "com.adobe.encapsulated-postscript", "Media"},
    {"tga", "com.truevision.tga-image", "Media"},
    {"sgi", "com.sgi.sgi-image", "Media"},
    {"exr", "com.ilm.openexr-image", "Media"},
    {"fpx", "com.kodak.flashpix.image", "Media"},
    {"heic", "public.heic", "Other"},
    {"svg", "public.svg-image", "Other"},
    {"mp3", "public.mp3", "Media"},
    {"wav", "com.microsoft.waveform-audio", "Media"},
    {"aiff", "public.aiff-audio", "Media"},
    {"aifc", "public.aifc-audio", "Media"},
    {"caf", "com.apple.coreaudio-format", "Media"},
    {"aac", "public.aac-audio", "Media"},
    {"ac3", "public.ac3-audio", "Media"},
    {"m4a", "public.mpeg-4-audio", "Media"},
    {"m4p", "com.apple.protected-mpeg-4-audio", "Media"},
    {"flac", "public.flac", "Media"},
    {"ogg", "public.ogg", "Media"},
    {"au", "public.au", "Media"},
    {"ra", "com.real.realaudio", "Media"},
    {"smil", "com.real.smil", "Media"},
    {"mp4", "public.mpeg-4", "Media"},
    {"mov", "com.apple.quicktime-movie", "Media"},
    {"qt", "com.apple.quicktime-movie", "Media"},
    {"mpeg", "public.mpeg", "Media"},
    {"mpg", "public.mpeg", "Media"},
    {"3gp", "public.3gpp", "Media"},
    {"3g2", "public.3gpp2", "Media"},
    {"mkv", "public.mkv", "Media"},
    {"webm", "public.webm", "Media"},
    {"avi", "public.avi", "Other"},
    {"wmv", "public.wmv", "Media"},
    {"asf", "public.asf", "Media"},
    {"flv", "public.flv", "Media"},
    {"f4v", "public.f4v", "Media"},
    {"swf", "public.swf", "Media"},
    {"mjpg", "public.mjpg", "Media"},
    {"ts", "public.ts", "Media"},
    {"dv", "public.dv", "Media"},
    {"rm", "public.rm", "Media"},
    {"rmvb", "public.rmvb", "Media"},
};

// Goes through the table twice over, from extension to identifier and from identifier to category,
// without touching the disk. A wrong row shows up under its extension, which is streamed into each
// message.
TEST(TypeIdentifier, ExtensionTable)
{
    for (const auto& e : kExtensions) {
        const QString extension = QString::fromLatin1(e.extension);
        EXPECT_EQ(TypeIdentifier::ofExtension(extension), QString::fromLatin1(e.identifier)) << e.extension;
        // Lookup ignores case: "PDF" has to give com.adobe.pdf just as "pdf" does.
        EXPECT_EQ(TypeIdentifier::ofExtension(extension.toUpper()), QString::fromLatin1(e.identifier)) << e.extension;
        // The expected identifier is passed in, not the one just looked up, so a failed lookup
        // above doesn't also upset the category check.
        EXPECT_EQ(FileCategory::labelOfType("All Files", QString::fromLatin1(e.identifier)),
                  QString::fromLatin1(e.category))
            << e.extension;
    }
    // An empty or unknown extension gives no identifier at all, not a general one such as
    // public.data. That fallback belongs to ofPath, which can look at the file as well.
    EXPECT_FALSE(TypeIdentifier::ofExtension(""));
    EXPECT_FALSE(TypeIdentifier::ofExtension("nosuchextension"));
}

// Every identifier the category lists name is one some file gets, so no entry is dead;
// the exceptions are abstract types and second names of formats that already match.
TEST(TypeIdentifier, EveryListedIdentifierIsReachable)
{
    // General types that no row of the extension table produces, so the search below would report
    // them as unreached.
    const QSet<QString> abstract{"public.text", "public.source-code", "public.script",
                                 "public.image", "public.audio", "public.movie"};
    // Other spellings of formats in the table. For example, the table gives public.jpeg for jpg,
    // so the list entry public.jpg is never produced from an extension.
    const QSet<QString> secondNames{
        "com.microsoft.word.docx", "com.microsoft.excel.xlsx", "com.apple.flat-rtfd",
        "public.utf8-plain-text", "public.utf16-external-plain-text", "public.utf16-plain-text",
        "com.apple.traditional-mac-plain-text", "public.3g2", "public.mpg", "public.mov", "public.qt",
        "public.jpg", "public.wav"};
    // Duplicates are harmless here, since the list is only searched for a match.
    QStringList produced;
    for (const auto& e : kExtensions)
        produced << QString::fromLatin1(e.identifier);
    // Both lists are checked in one pass; which of the two an entry comes from doesn't matter for
    // being reachable.
    for (const QString& entry : FileCategory::DocumentList() + FileCategory::MediaList()) {
        // The lists also hold display names. "MPEG-4" has no dot and "Pages Publication" has a
        // space, so neither is taken for an identifier, and the known exceptions are dropped in
        // the same step.
        if (!entry.contains('.') || entry.contains(' ') || abstract.contains(entry) || secondNames.contains(entry))
            continue;
        // The direction matters: the produced identifier must contain the list entry, not the
        // reverse. An entry public.mpeg would thus be reached by public.mpeg-4, while an entry
        // longer than every produced identifier could not be.
        const bool reached = std::any_of(produced.begin(), produced.end(),
                                         [&](const QString& identifier) { return identifier.contains(entry); });
        EXPECT_TRUE(reached) << entry.toStdString();
    }
}

// Covers the steps by which a MIME type finds an identifier: directly, by alias, by parent type
// and by family. Types that none of these resolve must give nothing.
TEST(TypeIdentifier, MimeTypes)
{
    const struct {
        const char* mimeType;
        // Null means that no identifier is expected.
        const char* identifier;
    } cases[] = {
        {"application/pdf", "com.adobe.pdf"},
        {"image/png", "public.png"},
        {"image/x-icon", "com.microsoft.ico"},  // an alias
        {"video/x-m4v", "public.mpeg-4"},       // through its parent
        {"text/x-makefile", "public.plain-text"}, // through text/plain
        {"image/x-xcf", "public.image"},        // the family
        {"application/octet-stream", nullptr},
        {"no/such-type", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> identifier = TypeIdentifier::ofMimeType(QString::fromLatin1(c.mimeType));
        // The null case needs its own branch. fromLatin1(nullptr) gives a null QString, and an
        // optional holding a string, even a null one, is not equal to an empty optional.
        if (c.identifier)
            EXPECT_EQ(identifier, QString::fromLatin1(c.identifier)) << c.mimeType;
        else
            EXPECT_FALSE(identifier) << c.mimeType;
    }
}

// Gives each test an empty folder of its own and helpers to fill it.
class FilesTest : public ::testing::Test {
protected:
    // Injected faults are global state and outlive the test that armed them. Without the reset, a
    // fault left unused by a failed test would strike in the next one.
    void TearDown() override { FaultInjection::reset(); }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Creates the file and returns its path, so a table row can make the file it describes. The
    // check is EXPECT, because ASSERT can't be used in a function that returns a value.
    QString file(const QString& name, const QByteArray& bytes = QByteArray()) const
    {
        EXPECT_TRUE(TestFiles::writeFile(path(name), bytes));
        return path(name);
    }
    // The category functions take URLs, and an absolute path has to become a file URL to count as
    // local.
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

    // Removed with everything in it when the fixture is destroyed, so tests don't clean up their
    // files.
    QTemporaryDir dir;
};

// Pins the order in which a path is judged: first the kind of the entry, then the extension, then
// the contents, and public.data when nothing else fits.
TEST_F(FilesTest, IdentifiersOfFilesOnDisk)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("Folder"));
    // A folder whose name looks like music. It must still be reported as a folder, which shows
    // that the kind comes before the extension.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Album.mp3"));
    // Both the link and its target are named .pdf, so an answer of com.adobe.pdf would mean that
    // the link was followed or judged by its name.
    ASSERT_TRUE(QFile::link(file("target.pdf"), path("link.pdf")));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A lookup that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    // The files are created while the table is being built, so all of them exist before the first
    // lookup. The fault checks at the end use "picture" and "notes" again.
    const struct {
        QString path;
        const char* identifier;
    } cases[] = {
        {path("Folder"), "public.folder"},
        {path("Folder") + "/", "public.folder"},
        {path("Album.mp3"), "public.folder"},
        {"/", "public.volume"},
        {path("link.pdf"), "public.symlink"},
        {file("REPORT.PDF"), "com.adobe.pdf"},
        {file("picture.pdf", kPngHeader), "com.adobe.pdf"}, // the name decides first
        {file("picture", kPngHeader), "public.png"},
        {file("picture.unknownextension", kPngHeader), "public.png"},
        {file("notes", "Call Anna about the lease.\nBring the keys.\n"), "public.plain-text"},
        {file("page.xhtml", "<html/>"), "public.xml"},
        {file("blob", TestFiles::randomBytes(4096)), "public.data"},
        {file("empty"), "public.data"},
        {file(".profile", "export A=1\n"), "public.plain-text"},
        {path("pipe"), "public.data"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeIdentifier::ofPath(c.path), QString::fromLatin1(c.identifier)) << c.path.toStdString();

    // A missing path has no identifier even though ofPath answers public.data for existing files
    // it can't place.
    EXPECT_FALSE(TypeIdentifier::ofPath(path("missing")));
    EXPECT_FALSE(TypeIdentifier::ofPath(""));
    // A URL without a scheme is not a local file, and neither is an https one. The .pdf ending of
    // the second must not be enough to give it a type.
    EXPECT_FALSE(FileCategory::typeIdentifier(QUrl("relative/notes")));
    EXPECT_FALSE(FileCategory::typeIdentifier(QUrl("https://example.org/a.pdf")));

    // Contents that can't be read leave the name: the identifier is still known.
    FaultInjection::failCall(Call::Open, 1, EACCES);
    // The same file gave public.png above, from its contents. With the open refused and no
    // extension to go by, public.data is what remains.
    EXPECT_EQ(TypeIdentifier::ofPath(path("picture")), QStringLiteral("public.data"));
    // What can't be examined at all has no identifier.
    FaultInjection::failCall(Call::Stat, 1, EACCES);
    // "notes" exists and was public.plain-text above, so the missing answer comes from the failed
    // stat alone.
    EXPECT_FALSE(TypeIdentifier::ofPath(path("notes")));
}

// Depends on what is mounted on the machine: it takes the first suitable mount from a list, checks
// its root, then checks one folder inside it.
TEST_F(FilesTest, OtherMountRootsAreVolumes)
{
    // True if the path is a real directory whose device equals the given one, or differs from it
    // when same is false. An entry that can't be examined is false either way.
    const auto isDirectoryOn = [](const QString& path, std::uint64_t device, bool same) {
        const std::optional<FileIdentity> identity = FileSystem::identity(path);
        return identity && (identity->mode & S_IFMT) == S_IFDIR && (identity->device == device) == same;
    };
    const std::optional<FileIdentity> root = FileSystem::identity("/");
    ASSERT_TRUE(root);
    // Usual places for separate file systems. One that is missing, or that shares the device of
    // "/", is passed over.
    for (const QString mount : {"/proc", "/sys", "/dev", "/tmp", "/run"}) {
        if (!isDirectoryOn(mount, root->device, false))
            continue;
        EXPECT_EQ(TypeIdentifier::ofPath(mount), QStringLiteral("public.volume")) << mount.toStdString();

        // A folder inside that mount, reached through a link from another file system, is no volume.
        const std::uint64_t device = FileSystem::identity(mount)->device;
        // Looks for one ordinary folder of the mount; a mount without any leaves the loop with
        // just its root checked.
        for (const QString& name : QDir(mount).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString inside = mount + "/" + name;
            // A subfolder on another device is itself a mount root, and public.volume would be
            // right for it.
            if (!isDirectoryOn(inside, device, true))
                continue;
            // The link lies in the test's own folder, often on another device than the mount.
            // Comparing the folder's device with that of the link, rather than of the directory it
            // leads to, would make an ordinary folder look like a volume.
            ASSERT_TRUE(QFile::link(mount, path("elsewhere")));
            EXPECT_EQ(TypeIdentifier::ofPath(path("elsewhere/") + name), QStringLiteral("public.folder"))
                << inside.toStdString();
            return;
        }
        return;
    }
    // Reached when no candidate qualified. Skipping keeps a machine without such mounts from
    // counting as a pass or a failure.
    GTEST_SKIP() << "no mounted file system found below /";
}

// Runs each kind of file through the whole path from URL to label: the ban list, whether a label
// accepts the file, and the label it is filed under.
TEST_F(FilesTest, Classification)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("Folder"));
    const struct {
        const char* what;
        QString path;
        // The answers expected from checkLabel, one for each built-in label; userLabel stands for
        // any name that isn't built in.
        bool allFiles, documents, media, other, userLabel;
        // What getLabel gives for "All Files", which is a view over everything and so not a place
        // to file an item.
        const char* filedUnder;
    } cases[] = {
        {"volume", "/", false, false, false, false, false, "Other"},
        {"folder", path("Folder"), true, false, false, true, true, "Other"},
        {"unreadable type", path("missing.pdf"), true, false, false, true, true, "Other"},
        {"PDF", file("a.pdf"), true, true, false, false, true, "Documents"},
        {"PNG", file("a.png", kPngHeader), true, false, true, false, true, "Media"},
        {"PowerPoint", file("a.ppt"), true, true, false, false, true, "Documents"},
        {"MPEG movie", file("a.mpeg"), true, false, true, false, true, "Media"},
        {"unknown data", file("a.bin", TestFiles::randomBytes(100)), true, false, false, true, true, "Other"},
    };
    for (const auto& c : cases) {
        // From here to the end of the loop body this name hides the fixture's file() helper. The
        // table has already made its files by then.
        const QUrl file = url(c.path);
        // Of these rows, just "/" is banned. That ban is also why its row is false for every
        // label, "Other" included.
        EXPECT_EQ(HideService::checkWhetherTheFileWasInBanList(file), c.path == "/") << c.what;
        EXPECT_EQ(HideService::checkLabel("All Files", file), c.allFiles) << c.what;
        // missing.pdf is refused here despite its extension: there is no file to examine, so it
        // has no identifier and falls to "Other".
        EXPECT_EQ(HideService::checkLabel("Documents", file), c.documents) << c.what;
        EXPECT_EQ(HideService::checkLabel("Media", file), c.media) << c.what;
        EXPECT_EQ(HideService::checkLabel("Other", file), c.other) << c.what;
        EXPECT_EQ(HideService::checkLabel("Trips", file), c.userLabel) << c.what;
        EXPECT_EQ(HideService::checkLabel("documents", file), c.userLabel) << c.what; // names are exact
        // The volume still gets "Other" although every checkLabel call refuses it. getLabel
        // doesn't consult the ban list, so callers have to ask separately.
        EXPECT_EQ(HideService::getLabel("All Files", file), QString::fromLatin1(c.filedUnder)) << c.what;
        // A label other than "All Files" comes back unchanged, whether it suits the file or not:
        // the PDF gives "Media" for "Media", although checkLabel refuses that pair.
        for (const char* name : {"Documents", "Media", "Other", "Trips"})
            EXPECT_EQ(HideService::getLabel(name, file), QString::fromLatin1(name)) << c.what;
    }
}

// Tests matching on bare identifiers, where made-up ones can reach cases that no real file in
// these tests does.
TEST(FileCategory, MatchingRules)
{
    // Matching is by substring: com.example.text-movie is in neither list as a whole, yet parts of
    // it match an entry in each. When both match, Documents wins for filing.
    const struct {
        const char* identifier;
        bool documents, media, other;
        const char* filedUnder;
    } cases[] = {
        {"com.example.text-movie", true, true, false, "Documents"}, // in both lists
        {"com.example.Text", false, false, true, "Other"},         // case-sensitive
        {"com.example.TEXT-MOVIE", false, false, true, "Other"},
        {"public.mpeg-4-audio", false, true, false, "Media"},
        {"com.apple.iwork.pages.sffpages", false, false, true, "Other"},
        {"", false, false, true, "Other"},
    };
    for (const auto& c : cases) {
        const QString identifier = QString::fromLatin1(c.identifier);
        EXPECT_EQ(FileCategory::checkLabelOfType("Documents", identifier), c.documents) << c.identifier;
        EXPECT_EQ(FileCategory::checkLabelOfType("Media", identifier), c.media) << c.identifier;
        // "Other" is what remains: true exactly in the rows where documents and media are both
        // false, the empty identifier among them.
        EXPECT_EQ(FileCategory::checkLabelOfType("Other", identifier), c.other) << c.identifier;
        EXPECT_EQ(FileCategory::labelOfType("All Files", identifier), QString::fromLatin1(c.filedUnder)) << c.identifier;
    }
    // The ban list is compared for equality, unlike the other two lists. A substring test would
    // also ban public.volume-ish.
    EXPECT_FALSE(FileCategory::checkLabelOfType("All Files", QStringLiteral("public.volume")));
    EXPECT_TRUE(FileCategory::checkLabelOfType("All Files", QStringLiteral("public.volume-ish")));
}

// Guards the lists against accidental edits by their sizes and end entries; a change made on
// purpose has to update these numbers.
TEST(FileCategory, ListsAsGiven)
{
    EXPECT_EQ(HideService::banList(), QStringList{"public.volume"});
    EXPECT_EQ(HideService::DocumentList().size(), 35);
    EXPECT_EQ(HideService::DocumentList().first(), QStringLiteral("Pages Publication"));
    EXPECT_EQ(HideService::DocumentList().last(), QStringLiteral("public.shell-script"));
    EXPECT_EQ(HideService::MediaList().size(), 69);
    EXPECT_EQ(HideService::MediaList().first(), QStringLiteral("MPEG-4"));
    EXPECT_EQ(HideService::MediaList().last(), QStringLiteral("public.wav"));
    // Repeated entries are part of the list: 69 entries with 63 distinct values leave 6 repeats.
    // Removing duplicates would therefore break the size check above.
    EXPECT_EQ(QSet<QString>(HideService::MediaList().begin(), HideService::MediaList().end()).size(), 63);
}

// Reduces the hidden flags of several entries to one state: On if all are hidden, Off if none are,
// Mixed otherwise.
TEST(FileCategory, CheckState)
{
    // Only the hidden flag varies between entries, so it alone can account for a different state.
    const auto entry = [](bool hidden) {
        return makeEntry(0, hidden, false);
    };
    // The empty list needs its own rule. "All are hidden" is trivially true of no entries, yet the
    // expected state is Off.
    const struct {
        QList<bool> hidden;
        CheckState state;
    } cases[] = {
        {{}, CheckState::Off},
        {{false}, CheckState::Off},
        {{false, false, false}, CheckState::Off},
        {{true}, CheckState::On},
        {{true, true}, CheckState::On},
        {{true, false}, CheckState::Mixed},
        {{false, true, false}, CheckState::Mixed},
    };
    for (const auto& c : cases) {
        QList<std::shared_ptr<DetailInfo>> entries;
        for (const bool hidden : c.hidden)
            entries << entry(hidden);
        EXPECT_EQ(HideService::getCheckStauts(entries), c.state) << c.hidden.size();
    }
    // The numeric values are fixed as well as the names, so reordering the enumerators or dropping
    // the explicit -1 fails here.
    EXPECT_EQ(int(CheckState::Off), 0);
    EXPECT_EQ(int(CheckState::On), 1);
    EXPECT_EQ(int(CheckState::Mixed), -1);
}

} // namespace
