#include "View/HideBtn.h"

#include "View/StatePicture.h"

HideBtn::HideBtn(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A screen reader's "Toggle" and setChecked() change the checked state without a click; the
    // state follows them.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on == (m_state == StatePicture::On))
            return;
        m_state = on ? StatePicture::On : StatePicture::Off;
        stateDidChange();
    });
}

HideBtn::HideBtn(const QString& text, QWidget* parent) : HideBtn(parent)
{
    setText(text);
}

void HideBtn::setState(int state)
{
    m_state = state;
    if (isCheckable())
        setChecked(state == StatePicture::On);
    stateDidChange();
}

void HideBtn::nextCheckState()
{
    setState(StatePicture::nextState(m_state));
}
