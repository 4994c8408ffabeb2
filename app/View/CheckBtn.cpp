/*
 * Keeps the cached name m_picture in step with the button's state: a state change picks the name
 * from m_pictures, and painting draws only what is cached.
 */
#include "View/CheckBtn.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

CheckBtn::CheckBtn(QWidget* parent) : CheckBtn(StatePicture::checkBox(), parent) {}

CheckBtn::CheckBtn(const StatePicture& pictures, QWidget* parent) : HideBtn(parent), m_pictures(pictures)
{
    setCheckable(true);
    setFlat(true);
    // While HideBtn is being built, its virtual calls can't reach this class's stateDidChange, so
    // the first picture is chosen here.
    updateStatePicture();
}

void CheckBtn::setOnStateImage(const QString& name)
{
    m_pictures.onImage = name;
}

void CheckBtn::setOffStateImage(const QString& name)
{
    m_pictures.offImage = name;
}

void CheckBtn::setMixedStateImage(const QString& name)
{
    m_pictures.mixedImage = name;
}

void CheckBtn::updateStatePicture()
{
    if (const std::optional<QString> image = m_pictures.imageFor(state())) {
        m_picture = *image;
        update();
    }
}

void CheckBtn::stateDidChange()
{
    updateStatePicture();
}

QSize CheckBtn::sizeHint() const
{
    // Room for the focus frame around the picture.
    return m_pictures.size() + QSize(4, 4);
}

void CheckBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The inset of 2 a side uses up the 4 that sizeHint adds, so at the hinted size the picture is
    // drawn unscaled.
    StatePicture::paintImage(&painter, rect().adjusted(2, 2, -2, -2), m_picture, isEnabled());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
