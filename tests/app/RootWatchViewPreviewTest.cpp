/*
 * Hides real files in a temporary library, clicks them on the item page and checks what the
 * preview pane shows and what is left on disk. For each test, init builds a fresh library and
 * page; the test hides its files, calls load() so the list knows them, then clicks. Previewing a
 * hidden file is asynchronous and ends with previewPrepared, whereas folders and files in their
 * place show at once. The decrypted copy goes to one scratch folder, which the tests list again
 * and again to see that at most one copy exists and that it goes when it should. Cleanup takes the
 * page down before the library it reads.
 */
#include "BundleRoot.h"
#include "EngineCalls.h"
#include "ItemRows.h"
#include "OffscreenTest.h"
#include "ScratchDefaults.h"
#include "TempLibrary.h"
#include "TestFiles.h"

#include "Controller/RootWatchViewController.h"
#include "DataSource/WatchDetailCategoryDD.h"
#include "DataSource/WatchDetailContentDD.h"
#include "Utils/EngineBridge.h"
#include "Utils/LibraryLock.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/SwitchLanguageUtil.h"
#include "View/ListRole.h"
#include "View/MyQLPreviewView.h"
#include "View/OutlineView.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Model/LabelInfo.h"
#include "Service/HideService.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QtTest>

#include <sys/stat.h>
#include <sys/xattr.h>

using Content = MyQLPreviewView::Content;
using Zovo::HideService;

namespace {

// Returns names, not paths. The Hidden filter is needed because the scratch copies start with a
// dot. A folder that doesn't exist also gives an empty list, so tests that need the folder itself
// gone check its path instead.
QStringList scratchFiles()
{
    return QDir(RootWatchViewController::documentPath())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The mask keeps the permission and special bits and drops the file type: a regular file's 0100600
// becomes 0600. A missing path gives 0, which matches no expected mode. lstat reports on a link
// itself, not on its target.
unsigned modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Uses the model's own format string, so the expected text follows any change to it.
QString dateOf(const QDateTime& date)
{
    return date.toLocalTime().toString(WatchDetailContentDD::dateFormatString);
}

// Access times move whenever something reads the item (the preview itself does): only their form
// is compared.
const QString kAnyDate = QStringLiteral("any date");

} // namespace

// The preview pane of the item page with the real engine on real hidden files.
class RootWatchViewPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A scratch folder of this test's own: other tests remove theirs while this one runs.
        QVERIFY(m_data.isValid());
        // Set before init makes the first page, so the user data folder lies inside m_data from
        // the first test on.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        QVERIFY(m_defaults.isValid());
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
    }

    // Each test gets its own library and page, so file names can be reused and rows hidden by one
    // test never appear in another.
    void init()
    {
        m_lib = std::make_unique<TempLibrary>();
        QVERIFY(m_lib->isValid());
        m_page = std::make_unique<RootWatchViewController>();
        m_page->resize(900, 600);
        m_page->setHideTable(m_lib->table);
        m_page->setCurrentCateogry(std::make_shared<Zovo::CategoryInfo>(
            QList<std::shared_ptr<Zovo::DetailInfo>>(), QStringLiteral("All Files"),
            std::make_shared<Zovo::LabelInfo>(0, QStringLiteral("All Files"), false)));
        // Builds the child views without showing the page. Most tests below never show it and work
        // on the labels and models directly.
        m_page->loadViewIfNeeded();
    }

    // The order matters: the page goes first so it starts no new work, then background work is
    // waited for, and only then is the library it may be reading removed. The scratch folder goes
    // last, when nothing can write to it any more.
    void cleanup()
    {
        m_page.reset();
        EngineBridge::waitForDone();
        m_lib.reset();
        SupportFolder::removeScratch();
    }

    // A click on a row previews a hidden file from one scratch copy, made for the user alone,
    // that goes with the next click, with the page and with a lock.
    void aHiddenTextIsPreviewedThroughOneScratchCopy()
    {
        const QByteArray notes = "Call the plumber on Tuesday.\n";
        QVERIFY(hide(QStringLiteral("notes.txt"), notes));
        QVERIFY(hide(QStringLiteral("README"), "no extension"));
        m_page->show();
        load();

        QSignalSpy prepared(m_page.get(), &RootWatchViewController::previewPrepared);
        OutlineView* list = m_page->detailTableView();
        // A real mouse click at the centre of the row, so the path from view to model is tested
        // too; the click() helper skips the view.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row(QStringLiteral("notes.txt"))).center());
        // The preparing state is set within the click itself. No events have been handled since,
        // so the outcome can't have replaced it yet.
        QVERIFY(m_page->isPreparingPreview());
        QCOMPARE(m_page->pView()->content(), Content::Preparing);
        QVERIFY(prepared.wait(TestBudget::step()));
        QCOMPARE(m_page->pView()->content(), Content::Text);
        // The copy takes only the item's extension, so its real name doesn't appear in the scratch
        // folder.
        QCOMPARE(scratchFiles(), QStringList{QStringLiteral(".tmp.txt")});
        const QString copy = RootWatchViewController::documentPath() + QStringLiteral("/.tmp.txt");
        QCOMPARE(TestFiles::readFile(copy), notes);
        // Readable and writable by the user alone, in a folder only the user can enter.
        QCOMPARE(modeOf(copy), 0600u);
        QCOMPARE(modeOf(RootWatchViewController::documentPath()), 0700u);
        QCOMPARE(m_page->rightCustomTitleTextField()->text(), QStringLiteral("notes.txt"));
        // The label may show a shortened path, so the tooltip is the place to find it whole.
        QCOMPARE(m_page->rightCustomPathTextField()->toolTip(), m_lib->user(QStringLiteral("notes.txt")));
        // The original is not in its place while hidden, so there are no dates or size to list.
        QCOMPARE(m_page->detailContentTableView()->model()->rowCount(), 0);

        click(QStringLiteral("README"));
        QVERIFY(prepared.wait(TestBudget::step()));
        // Without an extension the name ends in its dot. That it is the only name shows the
        // earlier .tmp.txt was removed.
        QCOMPARE(scratchFiles(), QStringList{QStringLiteral(".tmp.")});

        // Return on the row with the focus previews it as a click does.
        list->setCurrentIndex(row(QStringLiteral("notes.txt")));
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(prepared.wait());
        QCOMPARE(scratchFiles(), QStringList{QStringLiteral(".tmp.txt")});
        QCOMPARE(m_page->rightCustomTitleTextField()->text(), QStringLiteral("notes.txt"));

        // Gone with the page; and nothing is left showing what was in it.
        m_page->hide();
        // Hiding the page removes the whole folder, not just the copy in it.
        QVERIFY(!QFileInfo::exists(RootWatchViewController::documentPath()));
        QCOMPARE(m_page->rightCustomTitleTextField()->text(), QString());
        // With the page hidden, isVisible() would be false in any case; isVisibleTo asks whether
        // the pane would show once the page does.
        QVERIFY(!m_page->pView()->isVisibleTo(m_page.get()));
        m_page->show();
        load();

        // Gone with a lock.
        click(QStringLiteral("notes.txt"));
        QVERIFY(prepared.wait(TestBudget::step()));
        QCOMPARE(scratchFiles().size(), 1);
        LibraryLock::lock();
        // Put back straight away, because the click further down has to decrypt the same file
        // again.
        HideService::setPassword(TempLibrary::password);
        QVERIFY(!QFileInfo::exists(RootWatchViewController::documentPath()));
        QCOMPARE(m_page->pView()->content(), Content::None);
        QVERIFY(!m_page->temp().path);

        // Shown again with its list: no preview of a removed copy is brought back.
        click(QStringLiteral("notes.txt"));
        QVERIFY(prepared.wait(TestBudget::step()));
        // Called on a page that is already showing, with a preview open: appearing must still
        // clear the pane and remove the copy.
        m_page->viewWillAppear();
        QVERIFY(!QFileInfo::exists(RootWatchViewController::documentPath()));
        QCOMPARE(m_page->pView()->content(), Content::None);
    }

    void anImageAndAFolderShowTheirContents()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // The picture is encoded in memory because hide() takes the plain bytes and writes the
        // file itself.
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&png, "PNG"));
        QVERIFY(hide(QStringLiteral("photo.png"), png.data()));
        m_lib->write(QStringLiteral("Trip/a.txt"), QByteArray(1500, 'a'));
        m_lib->write(QStringLiteral("Trip/deep/b.bin"), QByteArray(2500, 'b'));
        QVERIFY(EngineCalls::hideFolder(m_lib->table, m_lib->user(QStringLiteral("Trip")), TempLibrary::password).ok);
        load();

        QSignalSpy prepared(m_page.get(), &RootWatchViewController::previewPrepared);
        click(QStringLiteral("photo.png"));
        QVERIFY(prepared.wait(TestBudget::step()));
        // Polled rather than compared once, which allows the image to appear a little after
        // previewPrepared.
        QTRY_COMPARE(m_page->pView()->content(), Content::Image);
        QCOMPARE(scratchFiles(), QStringList{QStringLiteral(".tmp.png")});

        // A hidden folder is no longer in its place: nothing to show or tell, and nothing decrypted.
        click(QStringLiteral("Trip"));
        // No signal is waited for: a folder's outcome is there when the click returns. The empty
        // listing below also shows that the photo's copy went with this click.
        QCOMPARE(m_page->pView()->content(), Content::None);
        QCOMPARE(m_page->rightCustomTitleTextField()->text(), QStringLiteral("Trip"));
        QCOMPARE(m_page->detailContentTableView()->model()->rowCount(), 0);
        QVERIFY(scratchFiles().isEmpty());

        // Puts the folder back in its place. The page keeps its old entries until the load that
        // follows, and without it the click would still treat Trip as hidden.
        QVERIFY(EngineCalls::toggleFolder(m_lib->table, EngineCalls::folderEntry(m_lib->table, m_lib->user(QStringLiteral("Trip")), TempLibrary::password), TempLibrary::password).ok);
        load();
        click(QStringLiteral("Trip"));
        QCOMPARE(m_page->pView()->content(), Content::Folder);
        QVERIFY(scratchFiles().isEmpty());
    }

    // Rows in the order of their shown titles, for a file in its place, a folder and a hidden file.
    void theInformationRows()
    {
        QVERIFY(hide(QStringLiteral("shown.txt"), "12345"));
        QVERIFY(hide(QStringLiteral("hidden.txt"), "secret"));
        // Toggling puts shown.txt back in its place, so its dates and size can be read; hidden.txt
        // stays hidden for the last check.
        QVERIFY(EngineCalls::toggle(m_lib->table, EngineCalls::rowOf(m_lib->table, m_lib->user(QStringLiteral("shown.txt"))),
                                    TempLibrary::password).ok);
        const QString shown = m_lib->user(QStringLiteral("shown.txt"));
        const QByteArray tags = "holiday,family,red";
        // Not every file system accepts user attributes. When the call fails, the Tag row is
        // simply not expected.
        const bool tagged = ::setxattr(QFile::encodeName(shown).constData(), "user.xdg.tags", tags.constData(),
                                       size_t(tags.size()), 0) == 0;
        m_lib->write(QStringLiteral("Album/a.jpg"), QByteArray(1500, 'a'));
        m_lib->write(QStringLiteral("Album/deep/b.jpg"), QByteArray(2500, 'b'));
        QVERIFY(EngineCalls::hideFolder(m_lib->table, m_lib->user(QStringLiteral("Album")), TempLibrary::password).ok);
        QVERIFY(EngineCalls::toggleFolder(m_lib->table, EngineCalls::folderEntry(m_lib->table, m_lib->user(QStringLiteral("Album")), TempLibrary::password), TempLibrary::password).ok);
        load();

        click(QStringLiteral("shown.txt"));
        QCOMPARE(m_page->pView()->content(), Content::Text);
        // Last accessed, Modified, Size, Tag: alphabetical by shown title. The size is that of the
        // five bytes "12345", and of the three tags only "red" is expected.
        QList<QPair<QString, QString>> expected{
            {QStringLiteral("Last accessed"), kAnyDate},
            {QStringLiteral("Modified"), dateOf(QFileInfo(shown).lastModified())},
            {QStringLiteral("Size"), WatchDetailContentDD::sizeText(5)}};
        if (tagged)
            expected.append({QStringLiteral("Tag"), QStringLiteral("red")});
        QCOMPARE(informationRows(), expected);
        // Stays attached to the end of the test, so the changes made by the later clicks are
        // checked for consistent model signals as well.
        QAbstractItemModelTester tester(m_page->contentDD(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        // A folder's size is the sum of its files, worked out in the background.
        QSignalSpy sized(m_page->contentDD(), &WatchDetailContentDD::sizeKnown);
        click(QStringLiteral("Album"));
        // No events are handled between the click and the comparison, so the sum can't have
        // arrived and the placeholder must still be there.
        expected = {{QStringLiteral("Last accessed"), kAnyDate},
                    {QStringLiteral("Modified"), dateOf(QFileInfo(m_lib->user(QStringLiteral("Album"))).lastModified())},
                    {QStringLiteral("Size"), QStringLiteral("…")}};
        QCOMPARE(informationRows(), expected);
        QVERIFY(sized.wait(TestBudget::step()));
        // 1500 bytes in Album plus 2500 in its subfolder make 4000, so nested files count.
        expected.last().second = WatchDetailContentDD::sizeText(4000);
        QCOMPARE(informationRows(), expected);

        // A sum that comes after the next click is dropped.
        click(QStringLiteral("Album"));
        click(QStringLiteral("shown.txt"));
        // Lets the folder's sum finish and its result be delivered before the check; otherwise a
        // stale size could still arrive unnoticed afterwards. Row 2 is the size.
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(informationRows().at(2).second, WatchDetailContentDD::sizeText(5));

        QSignalSpy prepared(m_page.get(), &RootWatchViewController::previewPrepared);
        click(QStringLiteral("hidden.txt"));
        QVERIFY(prepared.wait(TestBudget::step()));
        QVERIFY(informationRows().isEmpty());
    }

    void sizesAreInDecimalUnitsWithoutTrailingZeros_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // Each unit is 1000 of the one before. 540000 / 1000 gives 540 with no decimals shown,
        // 1050 / 1000 keeps both in 1.05, and 2100000 bytes show as 2.1, not 2.10.
        QTest::newRow("none") << english << qint64(0) << QStringLiteral("0 bytes");
        QTest::newRow("bytes") << english << qint64(999) << QStringLiteral("999 bytes");
        QTest::newRow("whole") << english << qint64(540000) << QStringLiteral("540 kB");
        QTest::newRow("one decimal") << english << qint64(2100000) << QStringLiteral("2.1 MB");
        QTest::newRow("two decimals") << english << qint64(1050) << QStringLiteral("1.05 kB");
        QTest::newRow("decimal comma") << QLocale(QLocale::German, QLocale::Germany) << qint64(2100000)
                                       << QStringLiteral("2,1 MB");
    }

    void sizesAreInDecimalUnitsWithoutTrailingZeros()
    {
        QFETCH(QLocale, locale);
        QFETCH(qint64, bytes);
        // A default-constructed QLocale copies the current default. It is put back before QTEST,
        // which returns on a mismatch and would leave the other locale set for later tests.
        const QLocale previous;
        QLocale::setDefault(locale);
        const QString shown = WatchDetailContentDD::sizeText(bytes);
        QLocale::setDefault(previous);
        QTEST(shown, "shown");
    }

    void longNamesAndPathsAreShortened_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("titleShown");
        QTest::addColumn<QString>("pathShown");
        // Exactly at the limits: 20 letters and 10 digits make 30 characters, and the 38 of the
        // path's start plus 22 make 60. Both are shown whole.
        const QString name30 = QStringLiteral("abcdefghijklmnopqrst0123456789");
        const QString path60 = QStringLiteral("/home/someone/Documents/projects/2024/") + QString(22, u'p');
        QTest::newRow("whole") << name30 << path60 << name30 << path60;
        // One character over the limit. The title keeps its first 20 and last 10, so of 31 only
        // the 0 is replaced by the dots; the path keeps its first 40 and last 20, so of 61 one is
        // dropped.
        QTest::newRow("one more")
            << name30 + u'X' << path60 + u'Y' << QStringLiteral("abcdefghijklmnopqrst...123456789X")
            << path60.left(40) + QStringLiteral("...") + path60.right(19) + u'Y';
        // Characters, not UTF-16 units: none is cut in two.
        const QString smile = QStringLiteral("\U0001F600");
        // Each smile takes two UTF-16 units, so 31 of them are 62 units but 31 characters.
        // Counting units would cut at the wrong place and could split a pair.
        QTest::newRow("outside the basic plane")
            << smile.repeated(31) << QStringLiteral("/") + smile.repeated(60) << smile.repeated(20) + QStringLiteral("...") + smile.repeated(10)
            << QStringLiteral("/") + smile.repeated(39) + QStringLiteral("...") + smile.repeated(20);
    }

    void longNamesAndPathsAreShortened()
    {
        QFETCH(QString, title);
        QFETCH(QString, path);
        QFETCH(QString, titleShown);
        QFETCH(QString, pathShown);
        // The file doesn't exist, since only the labels matter here. They shorten the text they
        // are given, while the tooltips keep it whole.
        m_page->setConectView(QUrl::fromLocalFile(m_lib->user(QStringLiteral("missing"))), title, path, true);
        QCOMPARE(m_page->rightCustomTitleTextField()->text(), titleShown);
        QCOMPARE(m_page->rightCustomTitleTextField()->toolTip(), title);
        QCOMPARE(m_page->rightCustomPathTextField()->text(), pathShown);
        QCOMPARE(m_page->rightCustomPathTextField()->toolTip(), path);
    }

    // Only the last click shows, from the one scratch copy it made; an older decryption under way
    // is ended and leaves nothing, also when both copies have the same name.
    void aNewerClickEndsTheOlder()
    {
        const QByteArray small = "the second one\n";
        // 96 MiB, large enough that its decryption should still be under way when the next file is
        // clicked.
        QVERIFY(hide(QStringLiteral("large.txt"), TestFiles::randomBytes(96 << 20)));
        QVERIFY(hide(QStringLiteral("small.txt"), small));
        QVERIFY(hide(QStringLiteral("other.txt"), "other"));
        load();
        QSignalSpy prepared(m_page.get(), &RootWatchViewController::previewPrepared);
        const QString copy = RootWatchViewController::documentPath() + QStringLiteral("/.tmp.txt");

        // Clicked past while decrypting.
        click(QStringLiteral("large.txt"));
        // Waits without handling events, so the large one's outcome can't show first.
        QElapsedTimer waited;
        waited.start();
        // The copy's appearance shows that decryption has begun writing. The limit of 20 seconds
        // keeps a failure from hanging the run; the check after the loop reports it.
        while (!QFileInfo::exists(copy) && waited.elapsed() < 20000)
            QThread::msleep(1);
        QVERIFY(QFileInfo::exists(copy));
        // Both files end in .txt and so share the name .tmp.txt: ending the older work must not
        // remove or overwrite the newer copy.
        click(QStringLiteral("small.txt"));
        QVERIFY(prepared.wait(TestBudget::step()));
        // Any outcome of the large file would be delivered by these two lines, so a count of 1
        // means it was dropped and not merely late.
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(prepared.size(), 1);
        QCOMPARE(scratchFiles(), QStringList{QStringLiteral(".tmp.txt")});
        QCOMPARE(TestFiles::readFile(copy), small);
        QCOMPARE(m_page->rightCustomTitleTextField()->text(), QStringLiteral("small.txt"));

        // Two clicks at once.
        click(QStringLiteral("other.txt"));
        // The first click gets no chance to finish in the event loop, so only the second one adds
        // to the count, taking it to 2.
        click(QStringLiteral("small.txt"));
        QVERIFY(prepared.wait(TestBudget::step()));
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(prepared.size(), 2);
        QCOMPARE(scratchFiles(), QStringList{QStringLiteral(".tmp.txt")});
        QCOMPARE(TestFiles::readFile(copy), small);
        QCOMPARE(m_page->pView()->content(), Content::Text);
    }

    void aLargeFileShowsItsIconAndWhy()
    {
        QVERIFY(hide(QStringLiteral("film.mp4"), TestFiles::randomBytes(2 << 20)));
        load();
        // Lowers the limit to 1 MiB, so a file of 2 MiB is enough to exceed it.
        m_page->setPreviewSizeLimit(1 << 20);
        QSignalSpy prepared(m_page.get(), &RootWatchViewController::previewPrepared);
        click(QStringLiteral("film.mp4"));
        QVERIFY(prepared.wait(TestBudget::step()));
        QCOMPARE(m_page->pView()->content(), Content::Icon);
        const QString message = m_page->pView()->findChild<QLabel*>(QStringLiteral("previewMessage"))->text();
        // 2 MiB are 2097152 bytes, about 2.1 MB in decimal units. Only the leading "2." is
        // compared, while the limit must appear exactly as sizeText writes it.
        QVERIFY2(message.startsWith(QStringLiteral("This file is too large to preview (2.")), qPrintable(message));
        QVERIFY(message.contains(WatchDetailContentDD::sizeText(1 << 20)));
        QCOMPARE(m_page->rightCustomTitleTextField()->text(), QStringLiteral("film.mp4"));
        // The size is judged before anything is decrypted to disk, or at least nothing of it stays
        // there.
        QVERIFY(scratchFiles().isEmpty());
    }

    // A damaged copy, or one the password does not open, replaces the last preview with the new
    // item's name and says it can't be shown; nothing decrypted is left.
    void aCopyThatDoesNotDecryptCantBePreviewed()
    {
        QVERIFY(hide(QStringLiteral("good.txt"), "good"));
        QVERIFY(hide(QStringLiteral("damaged.txt"), TestFiles::randomBytes(3 << 20)));
        const auto damagedRow = EngineCalls::rowOf(m_lib->table, m_lib->user(QStringLiteral("damaged.txt")));
        QVERIFY(damagedRow);
        // The row stores the path of the sealed file encrypted, so it is decrypted first and then
        // converted. If decryption fails, the empty string makes the open below fail.
        const QString sealed = HideService::handleStringToString(
            HideService::decryptString(damagedRow->encryptPath(), TempLibrary::password).value_or(QString()));
        QFile file(sealed);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Two MiB into a file made from three, so the damage lies well past the start and
        // decryption may already have written output that has to be removed.
        QVERIFY(file.seek(2 << 20));
        char byte = 0;
        QVERIFY(file.getChar(&byte));
        // getChar moved the position one byte on, so it is set back to overwrite the byte just
        // read.
        QVERIFY(file.seek(2 << 20));
        // Flipping a single bit always changes the byte: 0x00 becomes 0x40 and 0x41 becomes 0x01.
        // Writing a fixed value could happen to match what was there.
        QVERIFY(file.putChar(char(byte ^ 0x40)));
        file.close();
        load();

        QSignalSpy prepared(m_page.get(), &RootWatchViewController::previewPrepared);
        click(QStringLiteral("good.txt"));
        // A preview that works comes first, so there is an old title and text for the failed one
        // to replace.
        QVERIFY(prepared.wait(TestBudget::step()));
        click(QStringLiteral("damaged.txt"));
        QVERIFY(prepared.wait(TestBudget::step()));
        const QString cantPreview = SettingInfo::valueOf(QStringLiteral("Cannot preview"));
        QCOMPARE(m_page->pView()->content(), Content::Icon);
        QCOMPARE(m_page->pView()->findChild<QLabel*>(QStringLiteral("previewMessage"))->text(), cantPreview);
        QCOMPARE(m_page->rightCustomTitleTextField()->text(), QStringLiteral("damaged.txt"));
        QVERIFY(scratchFiles().isEmpty());

        // The list was loaded with the right password and is not loaded again, so the item's name
        // is still known when its content no longer opens.
        HideService::setPassword(QStringLiteral("another password"));
        click(QStringLiteral("good.txt"));
        QVERIFY(prepared.wait(TestBudget::step()));
        QCOMPARE(m_page->pView()->findChild<QLabel*>(QStringLiteral("previewMessage"))->text(), cantPreview);
        QCOMPARE(m_page->rightCustomTitleTextField()->text(), QStringLiteral("good.txt"));
        QVERIFY(scratchFiles().isEmpty());
        // The password belongs to HideService and not to the page, so it would outlast this test
        // if it were not put back.
        HideService::setPassword(TempLibrary::password);
    }

private:
    // Writes the file into the library's user folder and hides it. The page doesn't show the new
    // entry until load() is called.
    bool hide(const QString& name, const QByteArray& bytes)
    {
        m_lib->write(name, bytes);
        return EngineCalls::hide(m_lib->table, m_lib->user(name), TempLibrary::password).ok;
    }

    // Waits for the reload, so rows can be looked up as soon as it returns. The spy has to exist
    // before initData for the signal to be caught.
    void load()
    {
        QSignalSpy loaded(m_page.get(), &RootWatchViewController::listLoaded);
        m_page->initData(true);
        QVERIFY(loaded.wait(TestBudget::step()));
    }

    QModelIndex row(const QString& name) const { return itemRow(*m_page->detailDD(), name); }

    // Calls the model's click handler directly, so it also works on a page that isn't shown. An
    // entry missing from the list fails here by name, but only this helper returns; the test goes
    // on.
    void click(const QString& name)
    {
        const QModelIndex index = row(name);
        QVERIFY2(index.isValid(), qPrintable(name));
        m_page->detailDD()->clickEvent(index);
    }

    // Title and value are two roles of the same cell in column 0. Without a model the result is
    // empty, as it is for an item with no rows.
    QList<QPair<QString, QString>> informationRows() const
    {
        QList<QPair<QString, QString>> rows;
        const QAbstractItemModel* model = m_page->detailContentTableView()->model();
        static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        for (int r = 0; model && r < model->rowCount(); ++r) {
            const QString title = model->index(r, 0).data().toString();
            const QString value = model->index(r, 0).data(DescriptionRole).toString();
            // The row is found by its translated title; the key "Access Timer" is shown as "Last
            // accessed". A date such as 2024-01-31 08:05:00 is replaced by the marker, while a
            // malformed one is kept and so fails the comparison.
            const bool accessed = title == SettingInfo::valueOf(QStringLiteral("Access Timer"));
            rows.append({title, accessed && date.match(value).hasMatch() ? kAnyDate : value});
        }
        return rows;
    }

    // Declared first and so destroyed last: the data folder outlives the page and the library.
    // cleanup has already reset those two after each test.
    QTemporaryDir m_data;
    ScratchDefaults m_defaults;
    BundleRoot m_bundle;
    std::unique_ptr<TempLibrary> m_lib;
    std::unique_ptr<RootWatchViewController> m_page;
};

QTEST_MAIN(RootWatchViewPreviewTest)
#include "RootWatchViewPreviewTest.moc"
