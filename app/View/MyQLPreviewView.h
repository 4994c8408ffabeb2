#pragma once

#include "View/QVQuickLookItem.h"

#include <QIcon>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class QFileSystemModel;
class QLabel;
class QListView;
class QPlainTextEdit;
class QProgressBar;
class QStackedLayout;
#ifdef TOLVEX_HAS_PDF
class QPdfDocument;
class QPdfView;
#endif

// Shows what a file or folder holds: an image (SVG too), the start of a text, a PDF (when built
// with Qt Pdf), a folder's listing; anything else, or anything that fails to load, as the file
// type's icon and the item's name. It never takes the keyboard focus, also when clicked.
//
// Construction is cheap: the part that shows each kind of content is built the first time it is
// needed. The UI thread never reads much: a text shows its first kTextLimit bytes, an image is
// decoded on a worker thread at about the size shown and refused above imageByteLimit(), a PDF
// renders only the pages in view, a folder is listed in the background.
//
// Each setPreviewItem(), refreshPreviewItem(), clear() or showInformation() replaces what was
// shown; a decode for an earlier item is skipped if it has not started, else dropped when done.
//
// Thread-safety: a widget; main thread only.
class MyQLPreviewView : public QWidget {
    Q_OBJECT

public:
    enum class Content {
        None,    // nothing: no item, or its path does not exist
        Loading, // an image being decoded
        Image,
        Text,
        Pdf,
        Folder,
        Icon,    // the type's icon, a name and maybe a message
        Preparing, // the type's icon, a name, a message and a progress bar
    };
    Q_ENUM(Content)

    static constexpr qint64 kTextLimit = qint64(1) << 20;
    static constexpr qint64 kDefaultImageByteLimit = qint64(256) << 20;

    explicit MyQLPreviewView(QWidget* parent = nullptr);
    ~MyQLPreviewView() override;

    // Shows the item at once (no refreshPreviewItem() needed); std::nullopt shows nothing.
    void setPreviewItem(std::optional<QVQuickLookItem> item);
    const std::optional<QVQuickLookItem>& previewItem() const { return m_item; }
    // Reads the current item's file again.
    void refreshPreviewItem();
    // Shows nothing, forgets the item and closes every file the preview held open.
    void clear();
    // Shows no contents, only the icon of the type that `name` suggests, the name and a message:
    // for an item that can't be previewed or is too large to, or while one is being prepared.
    // Forgets the item.
    void showInformation(const QString& name, const QString& message);
    // Shows that the item is being made ready to preview: showInformation's page with a bar that
    // fills to percent (0 to 100; any other value makes it only move). Forgets the item.
    void showProgress(const QString& name, const QString& message, int percent);

    Content content() const { return m_content; }

    // Whether the icon pages show the item's name under the icon (on by default); off where the
    // name shows beside the view already.
    void setShowsName(bool shows) { m_showsName = shows; }

    // Most bytes an image may take once decoded; a larger one is shown as its icon.
    qint64 imageByteLimit() const { return m_imageByteLimit; }
    void setImageByteLimit(qint64 bytes) { m_imageByteLimit = bytes; }

    // The icon of a file's type: of its contents and name when the file exists, else of its
    // name alone; from the icon theme, else the style's generic file or folder icon.
    static QIcon fileIcon(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void release();
    void addPage(QWidget* page, const QString& name);
    void showPage(QWidget* page, Content content);
    void showIcon(const QIcon& icon, const QString& name, const QString& message, Content content = Content::Icon);
    void showImage(const QString& path);
    void imageDecoded(quint64 generation, const QImage& image);
    bool showText(const QString& path);
    void showFolder(const QString& path);
    bool showPdf(const QString& path);
    void fitImage();
    void fitName();
    QWidget* iconPage();
    QLabel* imagePage();
    QPlainTextEdit* textPage();
    QListView* folderPage();
#ifdef TOLVEX_HAS_PDF
    QPdfView* pdfPage();
#endif

    std::optional<QVQuickLookItem> m_item;
    Content m_content = Content::None;
    qint64 m_imageByteLimit = kDefaultImageByteLimit;
    bool m_showsName = true;
    // Counts what was shown; a decode for an older count is skipped or its result dropped.
    // Shared with the decoding threads, which outlive the widget.
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
    QImage m_image; // as decoded; shown scaled down to fit
    QString m_name;  // shown elided to fit

    QStackedLayout* m_stack = nullptr;
    QWidget* m_blank = nullptr;
    QWidget* m_iconPage = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_imageLabel = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QListView* m_folder = nullptr;
    QFileSystemModel* m_folderModel = nullptr;
#ifdef TOLVEX_HAS_PDF
    QPdfView* m_pdf = nullptr;
    QPdfDocument* m_pdfDocument = nullptr;
#endif
};
