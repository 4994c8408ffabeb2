#include "View/MyQLPreviewView.h"

#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "View/FileIcon.h"

#include <QApplication>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStackedLayout>
#include <QStringDecoder>
#include <QStyle>
#include <QThreadPool>
#include <QVBoxLayout>

#ifdef TOLVEX_HAS_PDF
#include <QPdfDocument>
#include <QPdfView>
#endif

#include <algorithm>
#include <memory>

namespace {

constexpr int kIconSize = 128;
// Images are decoded to fit at least this box (device pixels), so a larger pane later stays sharp.
constexpr int kMinDecodeEdge = 2048;

const QString kBackgroundColor = QStringLiteral("hide_main_view_color");
const QString kNameFont = QStringLiteral("hide_main_content_view_title_font");
const QString kMessageFont = QStringLiteral("hide_main_content_view_path_font");
const QString kListFont = QStringLiteral("hide_main_right_outline_textfiled_font");

void refuseFocus(QWidget* widget)
{
    widget->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
}

// The model's own provider knows only theme icons, and without a theme shows none; this one falls
// back to the style's. The model also asks for every entry's type description on the UI thread,
// sniffing each file's contents, for a column the listing never shows: a constant stands in (not
// an empty one, which the model takes for "no information yet" and never lists the entry).
class ListingIcons final : public QFileIconProvider {
public:
    QString type(const QFileInfo&) const override { return QStringLiteral("-"); }
};

QFileIconProvider* listingIcons()
{
    static ListingIcons provider; // holds no state: one serves every listing
    return &provider;
}

bool isDecodableImage(const QMimeType& mime)
{
    static const QList<QByteArray> supported = QImageReader::supportedMimeTypes();
    if (supported.contains(mime.name().toLatin1()))
        return true;
    const QStringList aliases = mime.aliases();
    return std::any_of(aliases.begin(), aliases.end(),
                       [](const QString& alias) { return supported.contains(alias.toLatin1()); });
}

// Runs on a worker thread. A null image means the file can't be decoded, or decoding it would
// take more than limit bytes.
QImage decodeImage(QIODevice* device, QSize box, qint64 limit)
{
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Without a size from the header, the reader's own allocation limit still holds.
    if (full.isValid() && !full.isEmpty()) {
        // The scaled size applies before the reader turns the image upright.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            box.transpose();
        const bool vector = reader.format().startsWith("svg");
        const bool tooLarge = full.width() > box.width() || full.height() > box.height();
        const QSize target = (vector || tooLarge) ? full.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1}) : full;
        // A handler that can't decode at a smaller size decodes the whole image first.
        const QSize decoded = reader.supportsOption(QImageIOHandler::ScaledSize) ? target : full;
        if (qint64(decoded.width()) * decoded.height() * 4 > limit)
            return {};
        if (target != full)
            reader.setScaledSize(target);
    }
    return reader.read();
}

// Laying out one line costs more than linearly in its length (a 1 MiB line without spaces takes
// about a minute), so longer lines are shown broken into pieces of at most this many characters.
constexpr qsizetype kLongestLine = 4096;

QString breakLongLines(const QString& text)
{
    QString result;
    qsizetype copied = 0;
    for (qsizetype lineStart = 0; lineStart < text.size();) {
        const qsizetype newline = text.indexOf(u'\n', lineStart);
        const qsizetype lineEnd = newline < 0 ? text.size() : newline;
        while (lineEnd - lineStart > kLongestLine) {
            qsizetype cut = lineStart + kLongestLine;
            if (text.at(cut - 1).isHighSurrogate())
                --cut; // keeps a surrogate pair whole
            result += QStringView(text).sliced(copied, cut - copied);
            result += u'\n';
            copied = lineStart = cut;
        }
        lineStart = lineEnd + 1;
    }
    if (copied == 0)
        return text;
    result += QStringView(text).sliced(copied);
    return result;
}

} // namespace

MyQLPreviewView::MyQLPreviewView(QWidget* parent)
    : QWidget(parent), m_stack(new QStackedLayout(this)), m_blank(new QWidget(this))
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette colors = palette();
    const QColor background = UIInfo::nsColor(kBackgroundColor);
    const QColor text = UIUtil::colorOf(UIInfo::nsMyUI(kListFont));
    colors.setColor(QPalette::Window, background);
    colors.setColor(QPalette::Base, background);
    colors.setColor(QPalette::Text, text);
    colors.setColor(QPalette::WindowText, text);
    setPalette(colors);
    m_stack->setContentsMargins(0, 0, 0, 0);
    addPage(m_blank, QStringLiteral("previewBlank"));
}

MyQLPreviewView::~MyQLPreviewView()
{
    ++*m_generation;
}

void MyQLPreviewView::setPreviewItem(std::optional<QVQuickLookItem> item)
{
    m_item = std::move(item);
    load();
}

void MyQLPreviewView::refreshPreviewItem()
{
    load();
}

void MyQLPreviewView::clear()
{
    m_item.reset();
    load();
}

void MyQLPreviewView::showInformation(const QString& name, const QString& message)
{
    m_item.reset();
    release();
    setAccessibleName(name);
    showIcon(FileIcon::forType(QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension)), name, message);
}

void MyQLPreviewView::showProgress(const QString& name, const QString& message, int percent)
{
    const bool moving = percent >= 0 && percent <= 100;
    if (m_content == Content::Preparing && m_name == name && m_messageLabel->text() == message) {
        m_progress->setRange(0, moving ? 100 : 0); // only the bar moves
        if (moving)
            m_progress->setValue(percent);
        return;
    }
    m_item.reset();
    release();
    setAccessibleName(name);
    showIcon(FileIcon::forType(QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension)), name, message,
             Content::Preparing);
    m_progress->setRange(0, moving ? 100 : 0);
    m_progress->setValue(moving ? percent : 0);
}

QIcon MyQLPreviewView::fileIcon(const QString& path)
{
    const QFileInfo info(path);
    QMimeDatabase mimes;
    return FileIcon::forType(info.exists() ? mimes.mimeTypeForFile(info)
                                : mimes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension));
}

void MyQLPreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitImage();
    fitName();
}

void MyQLPreviewView::load()
{
    release();
    const QString title = m_item ? m_item->displayTitle() : QString();
    const QString path = m_item ? m_item->localPath() : QString();
    setAccessibleName(title);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        showPage(m_blank, Content::None);
        return;
    }
    if (info.isDir()) {
        showFolder(path);
        return;
    }
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
    // Only regular files are read: a pipe or device named like a text would block or never end.
    if (info.isFile()) {
        if (isDecodableImage(mime)) {
            showImage(path);
            return;
        }
#ifdef TOLVEX_HAS_PDF
        if (mime.inherits(QStringLiteral("application/pdf")) && showPdf(path))
            return;
#endif
        if (mime.inherits(QStringLiteral("text/plain")) && showText(path))
            return;
    }
    showIcon(FileIcon::forType(mime), title, {});
}

void MyQLPreviewView::release()
{
    ++*m_generation;
    m_image = {};
    if (m_imageLabel)
        m_imageLabel->clear();
    if (m_text)
        m_text->clear();
    if (m_folder)
        m_folder->setModel(nullptr);
    delete m_folderModel;
    m_folderModel = nullptr;
#ifdef TOLVEX_HAS_PDF
    if (m_pdf)
        m_pdf->setDocument(nullptr);
    delete m_pdfDocument;
    m_pdfDocument = nullptr;
#endif
}

// Pages inherit the theme's colours from the view; names let tests find them.
void MyQLPreviewView::addPage(QWidget* page, const QString& name)
{
    page->setObjectName(name);
    if (auto* frame = qobject_cast<QFrame*>(page))
        frame->setFrameShape(QFrame::NoFrame);
    refuseFocus(page);
    m_stack->addWidget(page);
}

void MyQLPreviewView::showPage(QWidget* page, Content content)
{
    m_content = content;
    m_stack->setCurrentWidget(page);
}

void MyQLPreviewView::showIcon(const QIcon& icon, const QString& name, const QString& message, Content content)
{
    iconPage();
    m_iconLabel->setPixmap(icon.pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
    m_name = name;
    m_nameLabel->setToolTip(name);
    m_nameLabel->setVisible(m_showsName);
    m_messageLabel->setText(message);
    m_messageLabel->setVisible(!message.isEmpty());
    m_progress->setVisible(content == Content::Preparing);
    m_progress->setAccessibleName(message);
    showPage(m_iconPage, content);
    fitName();
}

void MyQLPreviewView::showImage(const QString& path)
{
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        showIcon(fileIcon(path), m_item->displayTitle(), {});
        return;
    }
    showPage(m_blank, Content::Loading);
    const QSize box = (size() * devicePixelRatioF()).expandedTo(QSize(kMinDecodeEdge, kMinDecodeEdge));
    // The file is opened here, so a caller may remove it as soon as this returns.
    QThreadPool::globalInstance()->start(
        [self = QPointer<MyQLPreviewView>(this), latest = m_generation, generation = m_generation->load(), file, box,
         limit = m_imageByteLimit]() mutable {
            if (*latest != generation)
                return; // clicked past while waiting for a thread
            QImage image = decodeImage(file.get(), box, limit);
            file->close();
            QMetaObject::invokeMethod(
                qApp,
                [self = std::move(self), generation, image = std::move(image)] {
                    if (self)
                        self->imageDecoded(generation, image);
                },
                Qt::QueuedConnection);
        });
}

void MyQLPreviewView::imageDecoded(quint64 generation, const QImage& image)
{
    if (generation != *m_generation)
        return;
    if (image.isNull()) {
        showIcon(fileIcon(m_item->localPath()), m_item->displayTitle(), {});
        return;
    }
    m_image = image;
    showPage(imagePage(), Content::Image);
    fitImage();
}

void MyQLPreviewView::fitImage()
{
    if (m_content != Content::Image || m_image.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize room = contentsRect().size() * ratio;
    QImage shown = m_image;
    // Small images keep their own size; only larger ones shrink to the pane.
    if (!room.isEmpty() && (m_image.width() > room.width() || m_image.height() > room.height()))
        shown = m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(shown);
    pixmap.setDevicePixelRatio(ratio);
    m_imageLabel->setPixmap(pixmap);
}

void MyQLPreviewView::fitName()
{
    if (m_content != Content::Icon && m_content != Content::Preparing)
        return;
    const int room = qMax(40, contentsRect().width() - 24);
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(m_name, Qt::ElideMiddle, room));
}

bool MyQLPreviewView::showText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(kTextLimit);
    if (file.error() != QFileDevice::NoError)
        return false;
    const bool truncated = !file.atEnd();
    // A character cut at the limit stays in the decoder instead of showing as a wrong one.
    QStringDecoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    QString text = breakLongLines(decoder.decode(bytes));
    if (truncated)
        text += QStringLiteral("\n…");
    textPage()->setPlainText(text);
    m_text->setAccessibleName(m_item->displayTitle());
    showPage(m_text, Content::Text);
    return true;
}

void MyQLPreviewView::showFolder(const QString& path)
{
    QListView* list = folderPage();
    // A fresh model per folder: an old one would keep watching and caching every folder shown.
    m_folderModel = new QFileSystemModel(this);
    m_folderModel->setReadOnly(true);
    m_folderModel->setIconProvider(listingIcons());
    const QModelIndex root = m_folderModel->setRootPath(path);
    list->setModel(m_folderModel);
    list->setRootIndex(root);
    list->setAccessibleName(m_item->displayTitle());
    showPage(list, Content::Folder);
}

#ifdef TOLVEX_HAS_PDF
bool MyQLPreviewView::showPdf(const QString& path)
{
    auto document = std::make_unique<QPdfDocument>(this);
    // Loading reads only the document's structure; pages are rendered when scrolled into view.
    if (document->load(path) != QPdfDocument::Error::None || document->pageCount() < 1)
        return false;
    QPdfView* view = pdfPage();
    m_pdfDocument = document.release();
    view->setDocument(m_pdfDocument);
    view->setAccessibleName(m_item->displayTitle());
    showPage(view, Content::Pdf);
    return true;
}

QPdfView* MyQLPreviewView::pdfPage()
{
    if (!m_pdf) {
        m_pdf = new QPdfView(this);
        m_pdf->setPageMode(QPdfView::PageMode::MultiPage);
        m_pdf->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        addPage(m_pdf, QStringLiteral("previewPdf"));
    }
    return m_pdf;
}
#endif

QWidget* MyQLPreviewView::iconPage()
{
    if (!m_iconPage) {
        m_iconPage = new QWidget(this);
        auto* layout = new QVBoxLayout(m_iconPage);
        m_iconLabel = new QLabel;
        m_iconLabel->setObjectName(QStringLiteral("previewIcon"));
        m_iconLabel->setAlignment(Qt::AlignCenter);
        m_nameLabel = new QLabel;
        m_nameLabel->setObjectName(QStringLiteral("previewName"));
        UIUtil::setTextAttribute(m_nameLabel, UIInfo::nsMyUI(kNameFont), Qt::AlignHCenter);
        // Names are elided to the pane's width rather than widening it.
        m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_messageLabel = new QLabel;
        m_messageLabel->setObjectName(QStringLiteral("previewMessage"));
        UIUtil::setTextAttribute(m_messageLabel, UIInfo::nsMyUI(kMessageFont), Qt::AlignHCenter);
        m_messageLabel->setWordWrap(true);
        m_messageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_progress = new QProgressBar;
        m_progress->setObjectName(QStringLiteral("previewProgress"));
        m_progress->setTextVisible(false);
        m_progress->setFixedHeight(6);
        m_progress->setMaximumWidth(220);
        layout->addStretch(1);
        layout->addWidget(m_iconLabel);
        layout->addSpacing(8);
        layout->addWidget(m_nameLabel);
        layout->addWidget(m_messageLabel);
        layout->addSpacing(6);
        layout->addWidget(m_progress, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        addPage(m_iconPage, QStringLiteral("previewIconPage"));
    }
    return m_iconPage;
}

QLabel* MyQLPreviewView::imagePage()
{
    if (!m_imageLabel) {
        m_imageLabel = new QLabel(this);
        m_imageLabel->setAlignment(Qt::AlignCenter);
        // The pixmap follows the pane's size, never the other way round.
        m_imageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        addPage(m_imageLabel, QStringLiteral("previewImage"));
    }
    return m_imageLabel;
}

QPlainTextEdit* MyQLPreviewView::textPage()
{
    if (!m_text) {
        m_text = new QPlainTextEdit(this);
        m_text->setReadOnly(true);
        m_text->setTextInteractionFlags(Qt::NoTextInteraction);
        m_text->setUndoRedoEnabled(false);
        m_text->document()->setDocumentMargin(8);
        m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(UIInfo::nsMyUI(kMessageFont).size);
        m_text->setFont(font);
        addPage(m_text, QStringLiteral("previewText"));
    }
    return m_text;
}

QListView* MyQLPreviewView::folderPage()
{
    if (!m_folder) {
        m_folder = new QListView(this);
        m_folder->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_folder->setSelectionMode(QAbstractItemView::NoSelection);
        m_folder->setDragEnabled(false);
        // Rows of one height let a folder of many thousand entries scroll without measuring each.
        m_folder->setUniformItemSizes(true);
        m_folder->setIconSize(QSize(20, 20));
        m_folder->setFont(UIUtil::fontOf(UIInfo::nsMyUI(kListFont)));
        addPage(m_folder, QStringLiteral("previewFolder"));
    }
    return m_folder;
}
