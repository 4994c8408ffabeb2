#pragma once

#include <memory>

namespace Zovo {
class CategoryInfo;
class HideTable;
} // namespace Zovo

// A right-hand page of the library window that shows one category or label (the add page, the
// item page): the category pane hands it the category and the table before it shows it or when
// the category changes. Thread-safety: main thread only.
class CategoryPage {
public:
    virtual ~CategoryPage() = default;

    virtual const std::shared_ptr<Zovo::CategoryInfo>& currentCateogry() const = 0;
    virtual void setCurrentCateogry(std::shared_ptr<Zovo::CategoryInfo> category) = 0;
    virtual void setHideTable(std::shared_ptr<Zovo::HideTable> table) = 0;

protected:
    CategoryPage() = default;
    CategoryPage(const CategoryPage&) = default;
    CategoryPage& operator=(const CategoryPage&) = default;
};
