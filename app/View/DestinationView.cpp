/*
 * Collects file URLs by two routes and hands them to the delegate: a drop, filtered by localItems,
 * or a FileChooser opened by a click, a key or a screen reader's press action. Drops stay off
 * until registerForDraggedTypes is given at least one format; the constructor registers none.
 * m_isReceivingDrag is set when a drag enters and cleared when it leaves or drops, and paintEvent
 * draws the highlight from it.
 */
#include "View/DestinationView.h"

#include "Utils/SettingInfo.h"
#include "View/DestinationViewDelegate.h"
#include "View/FileChooser.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Screen readers see the view as a button that opens the chooser.
class AccessibleDestination : public QAccessibleWidget {
public:
    explicit AccessibleDestination(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<DestinationView*>(widget())->activate();
    }
};

// Qt asks installed factories about each class name up the inheritance chain, so a subclass is
// matched here too; a null answer lets the search go on.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("DestinationView") && qobject_cast<DestinationView*>(object))
        return new AccessibleDestination(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

DestinationView::DestinationView(QWidget* parent) : QWidget(parent)
{
    // The static initialiser runs once per process, so further views don't install the factory
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(SettingInfo::valueOf(QStringLiteral("Add file or folder")));
    setCursor(Qt::PointingHandCursor);
}

void DestinationView::setLineWidth(qreal width)
{
    m_lineWidth = width;
    update();
}

void DestinationView::setCanOpenPanel(bool can)
{
    m_canOpenPanel = can;
    if (can)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QStringList DestinationView::acceptableTypes()
{
    return {QStringLiteral("text/plain"), QStringLiteral("text/uri-list")};
}

void DestinationView::registerForDraggedTypes(const QStringList& types)
{
    m_registeredTypes = types;
    setAcceptDrops(!types.isEmpty());
}

bool DestinationView::isDocumentPortalPath(const QString& path)
{
    // The ending (/|$) makes /run/user/1000/doc and anything below it match, but not
    // /run/user/1000/docs. The check after it covers a runtime directory located elsewhere.
    static const QRegularExpression portal(QStringLiteral("^/run/user/[0-9]+/doc(/|$)"));
    if (portal.match(path).hasMatch())
        return true;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return !runtime.isEmpty()
        && (path == runtime + QStringLiteral("/doc") || path.startsWith(runtime + QStringLiteral("/doc/")));
}

QList<QUrl> DestinationView::localItems(const QList<QUrl>& urls)
{
    QList<QUrl> items;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        // Cleaning resolves ".." first, so /run/user/1000/x/../doc is recognised as the portal
        // too. Only the check uses the cleaned path; the URL is passed on as it came.
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (path.isEmpty() || isDocumentPortalPath(path))
            continue;
        items.append(url);
    }
    return items;
}

bool DestinationView::carriesRegisteredType(const QMimeData* data) const
{
    if (!data)
        return false;
    for (const QString& type : m_registeredTypes) {
        if (data->hasFormat(type))
            return true;
    }
    return false;
}

void DestinationView::setReceivingDrag(bool receiving)
{
    m_isReceivingDrag = receiving;
    update();
}

void DestinationView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!carriesRegisteredType(event->mimeData())) {
        // After an ignored enter Qt sends this view no move or drop for the drag, which is why
        // dragMoveEvent accepts without checking the formats again.
        event->ignore();
        return;
    }
    setReceivingDrag(true);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DestinationView::dragMoveEvent(QDragMoveEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DestinationView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setReceivingDrag(false);
    event->accept();
}

void DestinationView::dropEvent(QDropEvent* event)
{
    // A drop isn't followed by a leave event, so the highlight has to be cleared here, whether or
    // not the drop is taken.
    setReceivingDrag(false);
    const QMimeData* data = event->mimeData();
    // A drag of plain text can be let in by its format, but without URLs it ends here as an empty
    // list and is ignored.
    const QList<QUrl> items = data && data->hasUrls() ? localItems(data->urls()) : QList<QUrl>();
    if (items.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (m_delegate)
        m_delegate->processURL(items);
}

void DestinationView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        openPanel();
}

void DestinationView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activate();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DestinationView::activate()
{
    openPanel();
}

void DestinationView::openPanel()
{
    // One chooser at a time: m_chooser is a QPointer, so it turns null by itself once the closed
    // dialog is deleted, and the next click can open a new one.
    if (!m_canOpenPanel || m_chooser || (!m_canChooseFile && !m_canCHooseFolder))
        return;
    auto* chooser = new FileChooser(window(), m_canChooseFile, m_canCHooseFolder);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setWindowModality(Qt::WindowModal);
    m_chooser = chooser;
    // Passing this as context drops the connection if the view is destroyed while the dialog is
    // open. Deletion on close is deferred, so the chooser can still be read here.
    connect(chooser, &QDialog::finished, this, [this, chooser](int result) {
        const QList<QUrl> chosen = chooser->chosenUrls();
        if (result == QDialog::Accepted && !chosen.isEmpty() && m_delegate)
            m_delegate->processURL(chosen);
    });
    // open returns at once; the choice arrives later through finished.
    chooser->open();
}

void DestinationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_isReceivingDrag) {
        // A pen is centred on its path, so a width of 5 needs an inset of 2.5 to keep the whole
        // stroke inside the view.
        const qreal half = m_lineWidth / 2;
        painter.setPen(QPen(palette().color(QPalette::Highlight), m_lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
    if (hasFocus()) {
        QPen focus(palette().color(QPalette::Highlight), 1, Qt::DotLine);
        painter.setPen(focus);
        // A one-pixel outline reaches one pixel beyond the rectangle's size, hence 2 on the far
        // sides: in a view 100 wide it covers pixels 1 to 98.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}
