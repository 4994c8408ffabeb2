/*
 * Holds the add page and the item page in a stack and slides between them. The current index stays
 * on the leaving page until endSlide, which switches it and puts both pages back in place.
 * Replacing a page or starting another transition first finishes a running slide, so no animation
 * is left moving a page that is about to go. A notice label, a child of the stack but not one of
 * its pages, can cover either page.
 */
#include "Controller/RootTabViewController.h"

#include "Controller/CategoryPage.h"
#include "Controller/SuperViewController.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"

#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>

#include <tuple>

namespace {

SuperViewController* emptyPage()
{
    auto* page = new SuperViewController;
    page->setAutoFillBackground(true);
    return page;
}

} // namespace

RootTabViewController::RootTabViewController(QWidget* parent) : QStackedWidget(parent)
{
    // Placeholders fill both positions, so replacePage finds a page to take out even the first
    // time.
    addWidget(emptyPage());
    addWidget(emptyPage());
    setCurrentIndex(kAddPage);
    // The stack does not lay this label out, so showNotice and resizeEvent size it by hand.
    m_notice = new QLabel(this);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setMargin(32);
    m_notice->setAutoFillBackground(true);
    QPalette palette = m_notice->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_notice->setPalette(palette);
    m_notice->hide();
}

void RootTabViewController::setPages(SuperViewController* addPage, SuperViewController* itemPage)
{
    replacePage(kAddPage, addPage);
    replacePage(kItemPage, itemPage);
}

void RootTabViewController::setItemPage(SuperViewController* itemPage)
{
    replacePage(kItemPage, itemPage);
}

void RootTabViewController::replacePage(int index, SuperViewController* page)
{
    finishTransition();
    // Inserting and removing can move the current index. If page 0 shows and is replaced, the new
    // page goes in at 0, the old one moves to 1, and removing it leaves the stack on the other
    // page; setting the index back to 0 shows the new one.
    const int shown = currentIndex();
    QWidget* old = widget(index);
    if (old == page)
        return;
    insertWidget(index, page);
    removeWidget(old);
    // Taking a page out of the stack does not delete it. Deleting later lets a call still running
    // in the page return first.
    old->deleteLater();
    setCurrentIndex(shown);
}

SuperViewController* RootTabViewController::page(int index) const
{
    return qobject_cast<SuperViewController*>(widget(index));
}

SuperViewController* RootTabViewController::selectedPage() const
{
    return page(currentIndex());
}

void RootTabViewController::transition(int oldInt, int toInt, TransitionOption option)
{
    finishTransition();
    QWidget* from = widget(oldInt);
    QWidget* to = widget(toInt);
    // Switches without a slide when there is nothing to animate: the same page, a start page that
    // is not the one showing, a missing page or a hidden stack.
    if (oldInt == toInt || currentIndex() != oldInt || !from || !to || !isVisible()) {
        setCurrentIndex(toInt);
        return;
    }
    const QRect area = from->geometry();
    // The offset from which the new page comes in; the old page leaves by the opposite of it. With
    // an 800 by 600 area at the origin, SlideLeft gives (800, 0): the new page moves from x = 800
    // to 0 and the old one from 0 to -800.
    QPoint enter;
    switch (option) {
    case SlideUp:
        enter = QPoint(0, area.height());
        break;
    case SlideDown:
        enter = QPoint(0, -area.height());
        break;
    case SlideLeft:
        enter = QPoint(area.width(), 0);
        break;
    }
    // Both pages show while they move; the stack takes over again when the slide ends.
    to->setGeometry(area.translated(enter));
    to->show();
    to->raise();
    // Raising the incoming page would otherwise put it over a notice that is showing.
    m_notice->raise();
    auto* slide = new QParallelAnimationGroup(this);
    for (const auto& [page, start, end] : {std::tuple{from, area.topLeft(), area.topLeft() - enter},
                                          std::tuple{to, area.topLeft() + enter, area.topLeft()}}) {
        auto* move = new QPropertyAnimation(page, "pos", slide);
        move->setDuration(kSlideMs);
        move->setEasingCurve(QEasingCurve::OutCubic);
        move->setStartValue(start);
        move->setEndValue(end);
        slide->addAnimation(move);
    }
    m_slide = slide;
    m_slideTo = toInt;
    connect(slide, &QAbstractAnimation::finished, this, [this, toInt] { endSlide(toInt); });
    // The group deletes itself once stopped, and m_slide, a guarded pointer, does not outlive it.
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

bool RootTabViewController::isSliding() const
{
    return !m_slide.isNull();
}

void RootTabViewController::finishTransition()
{
    if (m_slide)
        m_slide->setCurrentTime(m_slide->totalDuration()); // runs to its end, which ends the slide
    // Normally the jump to the end has already run endSlide through the finished signal and
    // cleared m_slide; this covers a slide that is still set.
    if (m_slide)
        endSlide(m_slideTo);
}

void RootTabViewController::endSlide(int toInt)
{
    if (QParallelAnimationGroup* slide = m_slide.data()) {
        // Disconnected before stopping, so that the stop cannot call back into this method.
        slide->disconnect(this);
        if (slide->state() != QAbstractAnimation::Stopped)
            slide->stop(); // deletes it later
    }
    m_slide = nullptr;
    m_slideTo = -1;
    // Only now does the index change, which hides the page that left.
    setCurrentIndex(toInt);
    // The stack lays its pages out again over the whole area.
    for (int index = 0; index < count(); ++index)
        widget(index)->setGeometry(contentsRect());
}

void RootTabViewController::addTransitionToWathView(std::shared_ptr<Zovo::CategoryInfo> cate,
                                                     std::shared_ptr<Zovo::HideTable> hideTable)
{
    // The item page gets its table and category before it slides in. A page that is not a
    // CategoryPage, such as the placeholder, is shown without them.
    if (auto* page = dynamic_cast<CategoryPage*>(itemPage())) {
        page->setHideTable(std::move(hideTable));
        page->setCurrentCateogry(std::move(cate));
    }
    transition(kAddPage, kItemPage, SlideLeft);
}

void RootTabViewController::showNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->setAccessibleName(text);
    UIUtil::setTextAttribute(m_notice, UIInfo::nsMyUI(QStringLiteral("hide_main_add_textfield_font")), Qt::AlignCenter);
    m_notice->setGeometry(rect());
    // An empty text takes the notice away.
    m_notice->setVisible(!text.isEmpty());
    m_notice->raise();
}

QString RootTabViewController::notice() const
{
    // Asks whether the label itself was hidden, so a notice set while the whole stack is not on
    // screen is still returned.
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void RootTabViewController::resizeEvent(QResizeEvent* event)
{
    QStackedWidget::resizeEvent(event);
    // Keeps the notice covering the whole area, including while it is hidden.
    m_notice->setGeometry(rect());
}
