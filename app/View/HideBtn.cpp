#include "View/HideBtn.h"

#include "View/StatePicture.h"

HideBtn::HideBtn(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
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
