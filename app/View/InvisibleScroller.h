#pragma once

#include <QColor>
#include <QScrollBar>

// A thin scroll bar of which only the knob shows: a translucent grey bar with round ends over
// whatever lies beneath; the track is not drawn. It lies over the content of its scroll area
// instead of taking room beside it. Thread-safety: main thread only.
class InvisibleScroller : public QScrollBar {
    Q_OBJECT

public:
    static constexpr bool isCompatibleWithOverlayScrollers = true;
    static constexpr int kExtent = 12;
    static constexpr qreal kKnobInset = 3.0;
    static constexpr qreal kKnobRadius = 3.0;

    explicit InvisibleScroller(QWidget* parent = nullptr);
    explicit InvisibleScroller(Qt::Orientation orientation, QWidget* parent = nullptr);

    QColor bkgrColourh() const { return m_bkgrColourh; }
    QColor kbColor() const { return m_kbColor; }
    // Follows the shape of the bar: wider than high is horizontal.
    bool isHorizontal() const { return m_isHorizontal; }
    // The knob as drawn: the slider part, 3 narrower on each side across the bar.
    QRectF knobRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_bkgrColourh = Qt::transparent;
    QColor m_kbColor = QColor::fromRgbF(149.0f / 255, 150.0f / 255, 154.0f / 255, 0.5f);
    bool m_isHorizontal = false;
};
