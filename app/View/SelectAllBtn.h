#pragma once

#include "Utils/MyUI.h"
#include "View/HideBtn.h"

#include <QColor>

#include <optional>

// The select-all button of the item page: a pill with a check box picture for its state and a
// title in the theme's select-all font. Thread-safety: main thread only.
class SelectAllBtn : public HideBtn {
    Q_OBJECT

public:
    static constexpr qreal kCornerRadius = 14.0;

    explicit SelectAllBtn(QWidget* parent = nullptr);

    QString titles() const { return m_titles; }
    // Shows the text in currentUI's font and colour, centred (plain when there is no currentUI).
    void setTitles(const QString& titles);

    const std::optional<MyUI>& currentUI() const { return m_currentUI; }
    void setCurrentUI(std::optional<MyUI> ui);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void stateDidChange() override { update(); }
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_titles;
    std::optional<MyUI> m_currentUI;
    QColor m_backgroundColor = Qt::transparent;
};
