#pragma once

#include "View/FileChooser.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class DestinationViewDelegate;
class QMimeData;

// The area onto which the user drags files and folders to hide, and which, clicked, offers a
// chooser instead. It hands what it receives to its delegate: every local item of a drop (not only
// the first), never a path of the document portal (/run/user/N/doc/…), which is not where the file
// lives, and never an empty list. A drop is always taken as a copy, so the file manager never
// deletes the original while the app is still copying it. The view only draws a highlight while a
// drag is over it; the pages place their own pictures around it. Thread-safety: main thread only.
class DestinationView : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kDefaultLineWidth = 5.0;

    explicit DestinationView(QWidget* parent = nullptr);

    // Not owned; it must outlive the view or be reset first.
    DestinationViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(DestinationViewDelegate* delegate) { m_delegate = delegate; }

    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    bool canChooseFile() const { return m_canChooseFile; }
    void setCanChooseFile(bool can) { m_canChooseFile = can; }
    bool canCHooseFolder() const { return m_canCHooseFolder; }
    void setCanCHooseFolder(bool can) { m_canCHooseFolder = can; }
    // A click opens the chooser, and the pointer is a hand over the view.
    bool canOpenPanel() const { return m_canOpenPanel; }
    void setCanOpenPanel(bool can);
    bool isReceivingDrag() const { return m_isReceivingDrag; }

    // The drag formats the view can take: text and file URLs.
    static QStringList acceptableTypes();
    // Makes the view take drags that carry one of the formats.
    void registerForDraggedTypes(const QStringList& types);
    QStringList registeredDraggedTypes() const { return m_registeredTypes; }

    // The URLs of a drop that may be hidden: local files and folders outside the document
    // portal, in the order given.
    static QList<QUrl> localItems(const QList<QUrl>& urls);
    static bool isDocumentPortalPath(const QString& path);

    // What a click does: opens the chooser when canOpenPanel. Also the keyboard's and the
    // screen reader's way to use the view.
    virtual void activate();
    // The chooser while it is open.
    FileChooser* chooser() const { return m_chooser; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void openPanel();

private:
    bool carriesRegisteredType(const QMimeData* data) const;
    void setReceivingDrag(bool receiving);

    DestinationViewDelegate* m_delegate = nullptr;
    qreal m_lineWidth = kDefaultLineWidth;
    bool m_canChooseFile = false;
    bool m_canCHooseFolder = true;
    bool m_canOpenPanel = true;
    bool m_isReceivingDrag = false;
    QStringList m_registeredTypes;
    QPointer<FileChooser> m_chooser;
};
