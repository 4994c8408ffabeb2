/*
 * Maps a control's state to a named picture and paints it. The factories choose the three names,
 * paint() looks one up through imageFor(), and paintImage() fits it to the rectangle. A state
 * outside the three paints nothing.
 */
#include "View/StatePicture.h"

#include "Utils/NamedImage.h"

#include <QIcon>
#include <QPainter>

StatePicture StatePicture::checkBox()
{
    return {QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("Mix")};
}

StatePicture StatePicture::switchButton()
{
    // A switch shows its off picture for the mixed state too.
    return {QStringLiteral("SwiftOn"), QStringLiteral("SwiftOff"), QStringLiteral("SwiftOff")};
}

std::optional<QString> StatePicture::imageFor(int state) const
{
    switch (state) {
    case On:
        return onImage;
    case Off:
        return offImage;
    case Mixed:
        return mixedImage;
    default:
        return std::nullopt;
    }
}

QSize StatePicture::size() const
{
    // The off picture stands for all three when measuring.
    return NamedImage::size(offImage);
}

void StatePicture::paint(QPainter* painter, const QRect& rect, int state, bool enabled) const
{
    if (const std::optional<QString> image = imageFor(state))
        paintImage(painter, rect, *image, enabled);
}

void StatePicture::paintImage(QPainter* painter, const QRect& rect, const QString& image, bool enabled)
{
    const QSize natural = NamedImage::size(image);
    if (natural.isEmpty())
        return;
    // Shrinks but never enlarges: a 20x20 picture in a 16x30 rectangle is drawn 16x16.
    const QSize drawn = natural.scaled(rect.size().boundedTo(natural), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), drawn);
    target.moveCenter(rect.center());
    NamedImage::icon(image).paint(painter, target, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
}

int StatePicture::nextState(int state)
{
    // Mixed goes to On, so toggling never leads back to Mixed.
    return state == On ? Off : On;
}
