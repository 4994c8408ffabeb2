#pragma once

#include <QPointer>
#include <QStackedWidget>

class SuperViewController;

// The right-hand side of the library window: two pages on top of each other, the add page (an
// empty category) at kAddPage and the item page at kItemPage, one shown at a time. Until the
// pages are set it holds an empty page in each place.
// Thread-safety: main thread only.
class RootTabViewController : public QStackedWidget {
    Q_OBJECT

public:
    static constexpr int kAddPage = 0;
    static constexpr int kItemPage = 1;

    explicit RootTabViewController(QWidget* parent = nullptr);

    // Puts the two pages in place (the stack owns them); the pages they replace are deleted.
    // The page shown stays the one at the same position.
    void setPages(SuperViewController* addPage, SuperViewController* itemPage);

    SuperViewController* page(int index) const;
    SuperViewController* addPage() const { return page(kAddPage); }
    SuperViewController* itemPage() const { return page(kItemPage); }

    // Which page shows.
    int selectedTabViewItemIndex() const { return currentIndex(); }
    void setSelectedTabViewItemIndex(int index) { setCurrentIndex(index); }
    SuperViewController* selectedPage() const;
};
