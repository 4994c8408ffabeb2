#include "View/HideBtn.h"

#include "View/StatePicture.h"

#include <QSignalBlocker>

HideBtn::HideBtn(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A screen reader's "Toggle" checks or unchecks the button without a click, so what the
    // button does (select all, say) would not run: it is taken back and done as a click.
    // setState's own change agrees with the state and passes.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on == (m_state == StatePicture::On))
            return;
        {
            const QSignalBlocker quiet(this);
            setChecked(!on);
        }
        click();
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
