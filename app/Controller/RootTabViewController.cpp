#include "Controller/RootTabViewController.h"

#include "Controller/SuperViewController.h"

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
    addWidget(emptyPage());
    addWidget(emptyPage());
    setCurrentIndex(kAddPage);
}

void RootTabViewController::setPages(SuperViewController* addPage, SuperViewController* itemPage)
{
    setPage(kAddPage, addPage);
    setPage(kItemPage, itemPage);
}

void RootTabViewController::setPage(int index, SuperViewController* page)
{
    const int shown = currentIndex();
    QWidget* old = widget(index);
    if (old == page)
        return;
    insertWidget(index, page);
    removeWidget(old);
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
