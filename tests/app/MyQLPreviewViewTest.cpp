/*
 * Checks the preview pane: which kind of page each file gets, how images are scaled and limited,
 * where long text is cut, what the information and progress pages show, and that the pane never
 * takes the focus. initTestCase writes the sample files and a small icon theme once, and the tests
 * load them by name. Most go through shownView, which shows a view of 400 x 300 and waits for the
 * expected content. Images are decoded in the background, so settle runs after each test to keep a
 * late result from reaching the next.
 */
#include "OffscreenTest.h"
#include "TestFiles.h"

#include "View/MyQLPreviewView.h"

#include <QDir>
#include <QFileSystemModel>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtEndian>
#include <QProgressBar>
#include <QtTest>

#ifdef TOLVEX_HAS_PDF
#include <QPdfDocument>
#include <QPdfView>
#endif

using Content = MyQLPreviewView::Content;

namespace {

// Without the PDF module a PDF is shown like any other unknown file, and the tables below expect
// whichever applies to this build.
constexpr Content kPdfContent =
#ifdef TOLVEX_HAS_PDF
    Content::Pdf;
#else
    Content::Icon;
#endif

// The checksum that ends each PNG chunk. It is worked out bit by bit, which is slow but needs no
// table and is quick enough for a few bytes.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // char may be signed. Without the cast, a byte of 0x80 or more would be extended with ones
        // and would spoil the upper 24 bits.
        crc ^= quint8(byte);
        // Taking the low bit from zero gives all ones if it is set and zero if not, so the
        // polynomial is applied only when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers type and data but not the length. An
// empty IEND chunk therefore comes to 12 bytes: 4 of length, 4 of type and 4 of checksum.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray length(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(type + data), crc.data());
    return length + type + data + crc;
}

// A PNG whose header claims width x height RGBA pixels over a few bytes of data.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // Width takes bytes 0 to 3, height 4 to 7, then depth and colour type; the last three stay
    // zero for the standard compression and filter and no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 6; // RGBA
    // 64 bytes are far less than the claimed size needs. The header has to be believable, with
    // correct checksums, so that the size limit and not a broken file decides the outcome.
    QByteArray pixels = qCompress(QByteArray(64, '\0')).mid(4); // zlib stream without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", pixels)
           + pngChunk("IEND", {});
}

// The file format follows from the suffix in the path, and the result is false if the image could
// not be written.
bool writeImage(const QString& path, QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path);
}

// A theme with an icon of its own for zip archives and only the generic one for unknown data.
void installIconTheme(const QString& root)
{
    const QString folder = root + QStringLiteral("/TestTheme/48x48/mimetypes");
    QDir().mkpath(folder);
    // The folder named under Directories has to match the one created above, or Qt does not look
    // for icons there.
    TestFiles::writeFile(root + QStringLiteral("/TestTheme/index.theme"),
                         "[Icon Theme]\nName=TestTheme\nDirectories=48x48/mimetypes\n\n"
                         "[48x48/mimetypes]\nSize=48\nType=Fixed\n");
    // The two icons differ in colour, so a comparison of pictures can tell which one was used.
    writeImage(folder + QStringLiteral("/application-zip.png"), {48, 48}, Qt::red);
    writeImage(folder + QStringLiteral("/application-x-generic.png"), {48, 48}, Qt::blue);
    // Replaces the search paths of the desktop, so the outcome does not depend on the icon themes
    // installed on the machine.
    QIcon::setThemeSearchPaths({root});
    QIcon::setThemeName(QStringLiteral("TestTheme"));
}

bool hasDarkPixels(const QImage& image)
{
    // Looks at every second pixel in both directions, which is enough for filled areas and text
    // but may miss a single dark pixel.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            // The dark green of the test images, 0,128,0, has a grey value of 64 and counts as
            // dark; white paper has 255.
            if (qGray(image.pixel(x, y)) < 100)
                return true;
        }
    }
    return false;
}

QVQuickLookItem itemAt(const QString& path)
{
    return {QUrl::fromLocalFile(path), QFileInfo(path).fileName()};
}

// Waits out any decode still running and delivers its result.
void settle()
{
    // The order matters: the wait makes sure each result has been posted, and processEvents then
    // delivers it. The other way round, a result could stay queued.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

class MyQLPreviewViewTest : public QObject {
    Q_OBJECT

private:
    // Removed with all its files when the test object goes.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A shown view of the pane's usual size, with the item loaded.
    std::unique_ptr<MyQLPreviewView> shownView(const QString& name, Content expected)
    {
        auto view = std::make_unique<MyQLPreviewView>();
        view->resize(400, 300);
        view->show();
        view->setPreviewItem(itemAt(path(name)));
        // On failure QTRY_COMPARE leaves the function with a plain return, which does not compile
        // in one that returns a view. The lambda takes that return, so after a failure the view is
        // still handed back.
        [&] { QTRY_COMPARE(view->content(), expected); }();
        return view;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set up before the first view or icon is made, so they all use the test theme.
        installIconTheme(path(QStringLiteral("icons")));
        QVERIFY(writeImage(path(QStringLiteral("small.png")), {40, 30}, Qt::darkGreen));
        QVERIFY(writeImage(path(QStringLiteral("wide.png")), {3000, 1000}, Qt::darkGreen));
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("drawing.svg")),
                                     "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                     "<rect width='10' height='10' fill='black'/></svg>"));
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("notes.txt")), "first line\nsecond line\n"));
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("README")), "plain words, no extension\n"));
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("run.sh")), "#!/bin/sh\necho hi\n"));
        QVERIFY(TestFiles::writePdf(path(QStringLiteral("document.pdf")), 2));
        // Has the signature and suffix of a PDF but no pages, so it is recognised as one and then
        // fails to load.
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("broken.pdf")), "%PDF-1.4 nothing follows"));
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("fake.png")), "not an image at all"));
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("blob.bin")), TestFiles::randomBytes(4096)));
        // The smallest valid archive, an empty one: its end record alone, 4 bytes of signature and
        // 18 zeros.
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("archive.zip")), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')));
        // At four bytes a pixel this would take 40 GB once decoded, although the file itself is
        // tiny.
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("huge.png")), pngClaiming(100000, 100000)));
        QVERIFY(QDir().mkpath(path(QStringLiteral("folder/sub"))));
        // Written in the order b, a, so that a sorted list cannot come about by chance.
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("folder/b.txt")), "b"));
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("folder/a.txt")), "a"));
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("folder/.hidden")), "h"));
    }

    void cleanup() { settle(); }

    void showsEachKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Content>("expected");
        QTest::newRow("png") << "small.png" << Content::Image;
        QTest::newRow("svg") << "drawing.svg" << Content::Image;
        QTest::newRow("text") << "notes.txt" << Content::Text;
        // There is no suffix to go by, so the type has to be found from the content.
        QTest::newRow("text by content") << "README" << Content::Text;
        QTest::newRow("script") << "run.sh" << Content::Text;
        QTest::newRow("pdf") << "document.pdf" << kPdfContent;
        QTest::newRow("folder") << "folder" << Content::Folder;
        QTest::newRow("unknown") << "blob.bin" << Content::Icon;
        QTest::newRow("damaged pdf") << "broken.pdf" << Content::Icon;
        // The suffix promises an image, but decoding fails, and the pane falls back to the icon.
        QTest::newRow("image that isn't") << "fake.png" << Content::Icon;
        QTest::newRow("missing") << "gone.txt" << Content::None;
    }

    void showsEachKind()
    {
        QFETCH(QString, name);
        QFETCH(Content, expected);
        const auto view = shownView(name, expected);
        QCOMPARE(view->accessibleName(), name);
        // Lets anything still running finish, then checks again that a late result has not
        // replaced the page.
        settle();
        QCOMPARE(view->content(), expected);
    }

    void imageFitsThePaneAndNeverGrowsARasterImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("shownNarrower");
        // 40 x 30 fits both pane sizes and is left alone, since enlarging a raster image would
        // only blur it.
        QTest::newRow("small raster keeps its size") << "small.png" << QSize(40, 30) << QSize(40, 30);
        // 3000 x 1000 is held by the width: 400 / 3 gives 133, and 200 / 3 gives 66 because the
        // fraction is dropped.
        QTest::newRow("large raster shrinks to fit") << "wide.png" << QSize(400, 133) << QSize(200, 66);
        // A 10 x 10 drawing grows until the shorter side of the pane stops it: 300 in 400 x 300,
        // then 200 in 200 x 300.
        QTest::newRow("vector grows to fit") << "drawing.svg" << QSize(300, 300) << QSize(200, 200);
    }

    void imageFitsThePaneAndNeverGrowsARasterImage()
    {
        QFETCH(QString, name);
        QFETCH(QSize, shown);
        QFETCH(QSize, shownNarrower);
        const auto view = shownView(name, Content::Image);
        const auto* image = view->findChild<QLabel*>(QStringLiteral("previewImage"));
        QVERIFY(image);
        const QPixmap pixmap = image->pixmap();
        // Measured in device-independent pixels, so the numbers also hold on a display with a
        // scale factor.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), shown);
        // A pixmap of the right size could still be blank; this shows that the image was drawn.
        QVERIFY(hasDarkPixels(pixmap.toImage()));

        // The image is scaled anew during the resize itself, so no wait is needed before the
        // check.
        view->resize(200, 300);
        QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), shownNarrower);
    }

    void imageOverTheAllocationLimitShowsItsIcon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("limit");
        // 3000 x 1000 pixels take about 12 million bytes in memory, well over the limit of 1 MiB,
        // however small the PNG file is.
        QTest::newRow("real image over a small limit") << "wide.png" << (qint64(1) << 20);
        QTest::newRow("header claiming 10^10 pixels") << "huge.png" << MyQLPreviewView::kDefaultImageByteLimit;
    }

    void imageOverTheAllocationLimitShowsItsIcon()
    {
        QFETCH(QString, name);
        QFETCH(qint64, limit);
        MyQLPreviewView view;
        view.resize(400, 300);
        // Has to be set before the item, because the decode starts with setPreviewItem. That is
        // why shownView is not used here.
        view.setImageByteLimit(limit);
        view.setPreviewItem(itemAt(path(name)));
        QTRY_COMPARE(view.content(), Content::Icon);
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("previewName"))->text(), name);
        QVERIFY(!view.findChild<QLabel*>(QStringLiteral("previewIcon"))->pixmap().isNull());
    }

    void textShowsOnlyTheFirstMebibyte()
    {
        // 64 bytes with its line break, so whole lines fill the limit exactly as long as it is a
        // multiple of 64.
        const QByteArray line = QByteArray(63, 'x') + '\n';
        QByteArray bytes = line.repeated(MyQLPreviewView::kTextLimit / line.size());
        // "é" takes two bytes; its first sits on the limit's last byte, so a cut that decodes a
        // half character would show a replacement character.
        bytes.chop(1);
        const QString shownPart = QString::fromLatin1(bytes);
        // The second byte of the character, one more line and "TAIL" all lie beyond the limit and
        // must not show.
        bytes += "\xc3\xa9" + line + "TAIL";
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("large.txt")), bytes));

        const auto view = shownView(QStringLiteral("large.txt"), Content::Text);
        const auto* text = view->findChild<QPlainTextEdit*>(QStringLiteral("previewText"));
        QVERIFY(text->isReadOnly());
        // The half character is dropped, and the ellipsis on a line of its own tells the reader
        // that the file goes on.
        QCOMPARE(text->toPlainText(), shownPart + QStringLiteral("\n…"));

        // A file that fits is shown whole, without the mark.
        view->setPreviewItem(itemAt(path(QStringLiteral("notes.txt"))));
        // The same text widget is used again, so the pointer taken above is still good, and the
        // new text is there without waiting.
        QCOMPARE(text->toPlainText(), QStringLiteral("first line\nsecond line\n"));
    }

    void longLinesAreBrokenWithoutLosingACharacter()
    {
        // Pairs of UTF-16 units after an odd start: some break falls inside a pair unless kept whole.
        const QString line = u'a' + QString::fromUtf8("\xf0\x9f\x98\x80").repeated(20000);
        // The middle line has 40001 UTF-16 units: the single "a" and 20000 characters of two units
        // each. The short lines around it show that ordinary lines stay as they are.
        const QString text = QStringLiteral("short\n") + line + QStringLiteral("\nend");
        QVERIFY(TestFiles::writeFile(path(QStringLiteral("long.txt")), text.toUtf8()));

        const auto view = shownView(QStringLiteral("long.txt"), Content::Text);
        const QString shown = view->findChild<QPlainTextEdit*>(QStringLiteral("previewText"))->toPlainText();
        // Longer than the original, which proves that breaks were put in at all.
        QVERIFY(shown.size() > text.size());
        QVERIFY(shown.startsWith(QStringLiteral("short\na")));
        // Fails if a break has separated the two halves of a character.
        QVERIFY(QStringView(shown).isValidUtf16());
        // With all line breaks removed both texts must be equal, so breaks are the only thing that
        // was added.
        QCOMPARE(QString(shown).remove(u'\n'), QString(text).remove(u'\n'));
    }

#ifdef TOLVEX_HAS_PDF
    void pdfRendersItsPages()
    {
        const auto view = shownView(QStringLiteral("document.pdf"), Content::Pdf);
        auto* pdf = view->findChild<QPdfView*>(QStringLiteral("previewPdf"));
        QCOMPARE(pdf->document()->pageCount(), 2);
        // Pages are drawn some time after loading, so the picture is taken again and again until
        // text appears.
        QTRY_VERIFY(hasDarkPixels(pdf->viewport()->grab().toImage()));

        view->clear();
        QCOMPARE(view->content(), Content::None);
        // The PDF widget stays, but it must let go of its document when the pane is cleared.
        QVERIFY(!pdf->document());
    }
#endif

    void folderListsItsVisibleEntries()
    {
        const auto view = shownView(QStringLiteral("folder"), Content::Folder);
        const auto* list = view->findChild<QListView*>(QStringLiteral("previewFolder"));
        // Only rows below the root index belong to the folder; the model itself also holds the
        // folders above it.
        const auto names = [list] {
            QStringList shown;
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                shown << list->model()->index(row, 0, list->rootIndex()).data().toString();
            return shown;
        };
        // Listed and sorted in the background.
        QTRY_COMPARE(names(), (QStringList{"sub", "a.txt", "b.txt"}));
        for (int row = 0; row < 3; ++row)
            QVERIFY(!list->model()->index(row, 0, list->rootIndex()).data(Qt::DecorationRole).value<QIcon>().isNull());
    }

    void unknownFileShowsItsTypeIconAndName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("iconName");
        QTest::newRow("type's own icon") << "archive.zip" << "application-zip";
        QTest::newRow("generic icon of the type") << "blob.bin" << "application-x-generic";
    }

    void unknownFileShowsItsTypeIconAndName()
    {
        QFETCH(QString, name);
        QFETCH(QString, iconName);
        const QIcon icon = MyQLPreviewView::fileIcon(path(name));
        // The archive finds the icon made for its type. Random bytes have none of their own and
        // get the generic one.
        QCOMPARE(icon.name(), iconName);

        const auto view = shownView(name, Content::Icon);
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("previewName"))->text(), name);
        const QPixmap shown = view->findChild<QLabel*>(QStringLiteral("previewIcon"))->pixmap();
        // Asks for the icon at the size and pixel ratio of the label, so the two pictures can be
        // compared pixel by pixel.
        QCOMPARE(shown.toImage(), icon.pixmap(shown.size(), shown.devicePixelRatio()).toImage());
    }

    // The video is never written to disk, so its type has to come from the name alone.
    void fileIconWithoutATheme()
    {
        // No theme icon for a video: the style's file icon, never a null one.
        QVERIFY(!MyQLPreviewView::fileIcon(path(QStringLiteral("movie.mp4"))).isNull());
        QVERIFY(!MyQLPreviewView::fileIcon(path(QStringLiteral("folder"))).isNull());
    }

    void informationReplacesWhatWasShown()
    {
        const auto view = shownView(QStringLiteral("notes.txt"), Content::Text);
        view->showInformation(QStringLiteral("movie.mp4"), QStringLiteral("Too large to preview"));
        QCOMPARE(view->content(), Content::Icon);
        // The information page stands for no file, so the item shown before must be forgotten too.
        QVERIFY(!view->previewItem());
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("previewName"))->text(), QStringLiteral("movie.mp4"));
        const auto* message = view->findChild<QLabel*>(QStringLiteral("previewMessage"));
        QCOMPARE(message->text(), QStringLiteral("Too large to preview"));
        QVERIFY(message->isVisible());

        // A long name is elided to the pane, never widening it.
        const QString longName = QString(300, u'n') + QStringLiteral(".bin");
        // An empty message hides its label and does not leave a gap under the name.
        view->showInformation(longName, {});
        QVERIFY(view->findChild<QLabel*>(QStringLiteral("previewName"))->text().contains(u'…'));
        QVERIFY(!message->isVisible());
        // A label with the full 300 letters would ask for more than the pane's width and push the
        // layout apart.
        QVERIFY(view->minimumSizeHint().width() < 400);

        view->clear();
        QCOMPARE(view->content(), Content::None);
    }

    // While an item is prepared only the bar moves; what comes next replaces the whole page.
    void progressShowsTheItemBeingPrepared()
    {
        const auto view = shownView(QStringLiteral("notes.txt"), Content::Text);
        // Turns off the name label, which must then stay hidden on the progress page as well.
        view->setShowsName(false);
        view->showProgress(QStringLiteral("movie.mp4"), QStringLiteral("Preparing"), 10);
        QCOMPARE(view->content(), Content::Preparing);
        QVERIFY(!view->previewItem());
        auto* bar = view->findChild<QProgressBar*>(QStringLiteral("previewProgress"));
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->value(), 10);
        QVERIFY(!view->findChild<QLabel*>(QStringLiteral("previewName"))->isVisible());
        // The same bar moves from 10 to 55; the page is not built again for each step.
        view->showProgress(QStringLiteral("movie.mp4"), QStringLiteral("Preparing"), 55);
        QCOMPARE(bar->value(), 55);
        // A negative value means that the progress is not known. A maximum of 0 puts a
        // QProgressBar into its busy state.
        view->showProgress(QStringLiteral("movie.mp4"), QStringLiteral("Preparing"), -1);
        QCOMPARE(bar->maximum(), 0); // only moves

        view->showInformation(QStringLiteral("movie.mp4"), QStringLiteral("Too large"));
        QCOMPARE(view->content(), Content::Icon);
        QVERIFY(!bar->isVisible());
    }

    void laterItemWinsOverAnEarlierDecode()
    {
        MyQLPreviewView view;
        view.resize(400, 300);
        view.setPreviewItem(itemAt(path(QStringLiteral("wide.png"))));
        // No event is processed between the two calls, so the image's result can only arrive after
        // the text is already showing, and it must then be dropped.
        view.setPreviewItem(itemAt(path(QStringLiteral("notes.txt"))));
        settle();
        QCOMPARE(view.content(), Content::Text);

        view.setPreviewItem(itemAt(path(QStringLiteral("wide.png"))));
        // Clearing has to cancel the pending image in the same way, or it would appear in an empty
        // pane.
        view.clear();
        settle();
        QCOMPARE(view.content(), Content::None);
    }

    void fileRemovedAfterShowingStillDecodes()
    {
        // A scratch copy may be deleted as soon as it is handed over.
        const QString copy = path(QStringLiteral("scratch.png"));
        QVERIFY(QFile::copy(path(QStringLiteral("small.png")), copy));
        MyQLPreviewView view;
        view.setPreviewItem(itemAt(copy));
        // Removed before the event loop runs again, so the view must have hold of the file by the
        // time setPreviewItem returns.
        QVERIFY(QFile::remove(copy));
        QTRY_COMPARE(view.content(), Content::Image);
    }

    void neverTakesTheFocus_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Content>("expected");
        QTest::newRow("image") << "small.png" << Content::Image;
        QTest::newRow("text") << "notes.txt" << Content::Text;
        QTest::newRow("pdf") << "document.pdf" << kPdfContent;
        QTest::newRow("folder") << "folder" << Content::Folder;
        QTest::newRow("icon") << "blob.bin" << Content::Icon;
    }

    void neverTakesTheFocus()
    {
        QFETCH(QString, name);
        QFETCH(Content, expected);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // One field on each side of the pane, so that Tab has somewhere to come from and to go to.
        auto* before = new QLineEdit;
        auto* view = new MyQLPreviewView;
        auto* after = new QLineEdit;
        layout->addWidget(before);
        layout->addWidget(view);
        layout->addWidget(after);
        window.resize(400, 400);
        window.show();
        // hasFocus is only true in the active window, so nothing below would hold without this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        view->setPreviewItem(itemAt(path(name)));
        QTRY_COMPARE(view->content(), expected);
        // The folder is listed in the background. Waiting for its three entries makes sure the
        // clicks can land on real rows.
        if (expected == Content::Folder)
            QTRY_COMPARE(view->findChild<QListView*>()->model()->rowCount(view->findChild<QListView*>()->rootIndex()), 3);

        before->setFocus();
        QTRY_VERIFY(before->hasFocus());
        // The middle hits the content, and the points near the top corners hit its edge or
        // whatever lies around it.
        for (const QPoint at : {view->rect().center(), QPoint(5, 5), QPoint(view->width() - 5, 5)}) {
            // Events are sent straight to the widget given, so the innermost child at that point
            // is looked up first, as the window system would do. The pane itself takes them where
            // it has no child.
            QWidget* target = view->childAt(at) ? view->childAt(at) : view;
            const QPoint local = target->mapFrom(view, at);
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
            QTest::mouseDClick(target, Qt::LeftButton, {}, local);
            // On failure the message names the widget that took the focus.
            QVERIFY2(before->hasFocus(), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
        }
        // The pane lies between the fields in the layout, but Tab has to pass over it in both
        // directions.
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        QTest::keyClick(after, Qt::Key_Backtab);
        QVERIFY(before->hasFocus());
    }
};

QTEST_MAIN(MyQLPreviewViewTest)
#include "MyQLPreviewViewTest.moc"
