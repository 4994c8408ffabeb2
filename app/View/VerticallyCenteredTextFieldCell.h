#pragma once

#include <QLineEdit>
#include <QRectF>

// A one-line text field whose text sits in the vertical middle of a field of any height, where it
// is drawn and where it is edited alike. Thread-safety: main thread only.
class VerticallyCenteredTextFieldCell : public QLineEdit {
    Q_OBJECT

public:
    explicit VerticallyCenteredTextFieldCell(QWidget* parent = nullptr);

    // The part of titleRect one line of textHeight takes when centred in it: as wide, as tall
    // as the line, moved down by half the height it lost.
    static QRectF adjustedFrame(const QRectF& titleRect, qreal textHeight);
    // The same for this field's own font.
    QRectF adjustedFrame(const QRectF& titleRect) const;
};
