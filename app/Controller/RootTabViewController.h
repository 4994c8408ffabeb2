#pragma once

#include <QPointer>
#include <QStackedWidget>

#include <memory>

namespace Zovo {
class CategoryInfo;
class HideTable;
} // namespace Zovo
class QLabel;
class QParallelAnimationGroup;
class SuperViewController;

// The right-hand side of the library window: two pages on top of each other, the add page (an
// empty category) at kAddPage and the item page at kItemPage, one shown at a time. Until the
// pages are set it holds an empty page in each place. A change of page slides the new page in
// over kSlideMs; the selection follows when the slide has finished, and a slide asked for while
// one runs finishes the running one first. A notice can cover both pages (the category list
// can't be read).
// Thread-safety: main thread only.
class RootTabViewController : public QStackedWidget {
    Q_OBJECT

public:
    static constexpr int kAddPage = 0;
    static constexpr int kItemPage = 1;
    static constexpr int kSlideMs = 250;

    // Where the new page comes from: below (up), above (down), the right (left).
    enum TransitionOption : int { SlideUp = 0x10, SlideDown = 0x20, SlideLeft = 0x40 };

    explicit RootTabViewController(QWidget* parent = nullptr);

    // Puts the two pages in place (the stack owns them); the pages they replace are deleted.
    // The page shown stays the one at the same position.
    void setPages(SuperViewController* addPage, SuperViewController* itemPage);
    // Puts the item page in place, the add page staying as it is.
    void setItemPage(SuperViewController* itemPage);

    SuperViewController* page(int index) const;
    SuperViewController* addPage() const { return page(kAddPage); }
    SuperViewController* itemPage() const { return page(kItemPage); }

    // Which page shows.
    int selectedTabViewItemIndex() const { return currentIndex(); }
    void setSelectedTabViewItemIndex(int index) { setCurrentIndex(index); }
    SuperViewController* selectedPage() const;

    // Slides from the page at oldInt to the page at toInt; the selection becomes toInt once the
    // slide is over. The page at oldInt must be the one shown, else it only selects toInt.
    void transition(int oldInt, int toInt, TransitionOption option);
    // Hands the item page its category and table, then slides to it from the add page.
    void addTransitionToWathView(std::shared_ptr<Zovo::CategoryInfo> cate, std::shared_ptr<Zovo::HideTable> hideTable);
    // Ends a running slide at once, as if it had run its course.
    void finishTransition();
    bool isSliding() const;

    // Covers the pages with a text; an empty text takes it away.
    void showNotice(const QString& text);
    QString notice() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void replacePage(int index, SuperViewController* page);
    void endSlide(int toInt);

    QPointer<QParallelAnimationGroup> m_slide;
    int m_slideTo = -1;
    QLabel* m_notice = nullptr;
};
