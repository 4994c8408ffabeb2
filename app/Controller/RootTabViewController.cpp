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
    const int shown = currentIndex();
    const std::pair<int, SuperViewController*> pages[] = {{kAddPage, addPage}, {kItemPage, itemPage}};
    for (const auto& [index, replacement] : pages) {
        QWidget* old = widget(index);
        insertWidget(index, replacement);
        removeWidget(old);
        old->deleteLater();
    }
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
