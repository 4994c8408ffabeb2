#pragma once

#include <QPushButton>

// The library window's lock button: a thin frame in the theme's lock-button colour that fills with
// that colour while the pointer is over it. Thread-safety: main thread only.
class UnlockBtn : public QPushButton {
    Q_OBJECT

public:
    explicit UnlockBtn(QWidget* parent = nullptr);

    QColor borderColor() const { return m_borderColor; }
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    // Titles it with the product name in the theme entry's font, as wide as that needs; a screen
    // reader and the tooltip call it "Lock Tolvex". Again after a language change.
    void setLockTitle(const QString& fontKey);
    // Whether the pointer is over the button, so it shows filled.
    bool isFilled() const { return m_filled; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_borderColor;
    qreal m_cornerRadius = 0;
    bool m_filled = false;
};
