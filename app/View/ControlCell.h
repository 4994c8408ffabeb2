#pragma once

#include <QProxyStyle>
#include <QRect>

// Draws the label of one push button or pop-up button with its image and title moved: the subclass
// says where each goes, given where the control would put it. Nothing is moved past the control's
// left edge, where it would be cut off, and a title moved right widens the control's size hint by
// as much. Installed on one control, which then owns it. Thread-safety: main thread only.
class ControlCell : public QProxyStyle {
    Q_OBJECT

public:
    // Where the image goes, given the frame the control would give it.
    virtual QRect imageFrame(const QRect& frame) const { return frame; }
    // Where the title goes, given the frame the control would give it.
    virtual QRect titleFrame(const QRect& frame) const { return frame; }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

protected:
    // Installs the cell on control (when given) and makes the control its owner.
    explicit ControlCell(QWidget* control);

private:
    // The frames as the subclass moves them, kept inside the control from its left edge on.
    QRect placedImage(const QRect& frame, const QRect& control) const;
    QRect placedTitle(const QRect& frame, const QRect& control) const;
    void drawLabel(const QRect& imageRect, const QRect& titleRect, const QIcon& icon, const QString& text,
                   const QStyleOption* option, QPainter* painter) const;
};
