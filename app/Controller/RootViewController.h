#pragma once

#include "Controller/ChangeLanguage.h"
#include "Controller/SuperViewController.h"
#include "Utils/BusyCount.h"

#include <QList>

#include <memory>

namespace Ui {
class RootViewController;
}
namespace Zovo {
class CategoryInfo;
class HideTable;
}
class DetailCategoryDD;
class LeftCategoryTableView;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class RootAddViewController;
class RootTabViewController;
class UnlockBtn;

// The library window's content: a top bar (search field, a note when an action was refused
// because work runs, the progress indicator, the lock button), the category list on the left
// and the page stack (RootTabViewController) on the right.
//
// Showing it opens the library: each showing counts one unlocked view
// (PasscodeService::openStatus) and loads the category list; its going (closed by the user or by
// the app) lowers the count again, which clears the data password when no other view holds the
// library open. Invariant: each showing lowers the count exactly once, whatever happens between;
// a window that goes while operations run is counted out once they have all ended, never
// skipped, and a window shown again before then keeps its count. Minimising changes nothing.
// The preview's scratch folder is removed whenever it goes.
//
// Busy is BusyCount: while it is above zero the indicator shows and the lock button refuses,
// saying so beside the indicator and in a desktop notice. List loads show the indicator through
// showLoading() without counting as busy.
//
// The category pane: the list (DetailCategoryDD) is loaded off the UI thread; a click loads it
// afresh and shows the page of the row, the item page when the category holds items, else the
// add page, sliding down when moving up the list and up otherwise. A load that arrives after a
// newer click is dropped, so the page shown always belongs to the highlighted row. User labels
// are added, renamed and deleted from the list's menu; each refuses while operations run, acts
// on the label chosen when the menu opened, and runs its library work on a worker while it
// counts as busy. A rename files the label's items under the new title first; a deletion takes
// the label's items off the list first (restoring the hidden ones) and keeps the label when
// that fails. When the list can't be read the pages say so.
//
// A library whose table can't be used (ListProblem) shows that in place of the pages, never as
// an empty library; the label actions refuse, and nothing is written to it, not even the label
// list a first showing would otherwise make.
// Thread-safety: main thread only.
class RootViewController : public SuperViewController, public ChangeLanguage {
    Q_OBJECT

public:
    explicit RootViewController(QWidget* parent = nullptr);
    ~RootViewController() override;

    // Whether long operations run (BusyCount above zero).
    static bool isHide();

    // The library's one table object, shared with every other user of the library.
    const std::shared_ptr<Zovo::HideTable>& hideTable() const { return m_hideTable; }
    // Row of the category whose page shows; kept while the window is closed.
    int currentCategoryIndex() const { return m_currentCategoryIndex; }
    void setCurrentCategoryIndex(int index) { m_currentCategoryIndex = index; }

    QLineEdit* searchField() const;
    UnlockBtn* unlockBtn() const;
    LeftCategoryTableView* leftCategoryTableView() const;
    QWidget* bottomLeftView() const;
    RootTabViewController* tabViewController() const;
    QProgressBar* progressIndicator() const;
    bool isProgressShown() const;
    // The refusal note beside the indicator; empty while none shows.
    QString refusalNote() const;
    // The text shown in place of the pages because the library's table can't be used; empty
    // while it can (as of the last load of the category list).
    QString listProblem() const;

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    // Every text and look of the window, in the current language.
    void setView();
    void resetView() override;

    // Loads the category list and, when isClickEvent, shows the page of the current category.
    void reloadData(bool isClickEvent);
    // Shows the page of a category's row, with a freshly loaded list.
    void clickEvent(int row);
    // The end of a label's inline rename: the label whose rename began takes the title.
    void changeTitleAction(int row, const QString& str);
    // Adds a label titled "New Label" (translated, made unique); row is not used.
    void addItemAction(int row);
    // Deletes the user label in row with its items, after a confirmation.
    void deleteKind(int row);

    // The category list's menu: built for the row under the right click each time it opens.
    QMenu* categoryMenu() const { return m_menu; }
    void menuNeedsUpdate(QMenu* menu);
    void menuDidClose(QMenu* menu);
    void removeItem();
    void renameItem();
    void addItem();

    DetailCategoryDD* cateDD() const { return m_cateDD; }
    RootAddViewController* addPage() const { return m_addPage; }
    // The lock button: closes the window (locking the library unless another view holds it
    // open) and opens the unlock window; refused while operations run.
    void unlockAction();
    // Hands the search field to the item page's searchAction(QLineEdit*) slot, whichever page
    // shows; nothing when the item page has no such slot.
    void searchAction();

    // Shows the indicator until the returned handle's last copy goes, without counting as busy;
    // for list loads. The handle may be dropped on any thread.
    [[nodiscard]] std::shared_ptr<void> showLoading();

protected:
    SuperViewController* shownPage() const override;

private:
    void updateProgress();
    struct Loaded;
    static Loaded loadCategories(const std::shared_ptr<Zovo::HideTable>& table);
    // A fresh list into the pane: the rows, the highlight, the notice when it can't be read or
    // the library can't be used.
    void showCategories(const Loaded& loaded);
    // Whether a category's page may show: the library can be used and its labels were read.
    bool showsPages() const;
    // What covers the pages instead; empty when they show.
    QString noticeText() const;
    void highlightRow(int row);
    void showAddPage(const std::shared_ptr<Zovo::CategoryInfo>& category, int option);
    void showItemPage(const std::shared_ptr<Zovo::CategoryInfo>& category, int option);
    // Items were hidden into the label from the add page.
    void showHiddenItems(qsizetype labelId);
    // The label's items go through the item page (labelDeleteDelegate), then the label itself.
    void deleteCategory(const std::shared_ptr<Zovo::CategoryInfo>& category);
    void removeLabel(const std::shared_ptr<Zovo::CategoryInfo>& category,
                     const std::shared_ptr<BusyCount::Token>& running);
    // Label work refuses while operations run and locks instead of working without the password.
    bool refuseLabelWork();
    void showRefusal();
    void hideRefusal();
    // Counts this showing out of the unlocked views.
    void releaseView();
    void loadEnded();

    const std::unique_ptr<Ui::RootViewController> m_ui;
    const std::shared_ptr<Zovo::HideTable> m_hideTable;
    int m_currentCategoryIndex = 0;
    // Why the library's table can't be used (a message key); empty while it can.
    QString m_listProblem;
    // Whether the current or last showing is counted among the unlocked views.
    bool m_counted = false;
    // Whether it went while operations ran and waits for them to end to be counted out.
    bool m_releaseWhenIdle = false;
    int m_loads = 0;
    // Held while the item page loads its list.
    std::shared_ptr<void> m_itemLoading;
    QTimer* m_refusalTimer = nullptr;

    DetailCategoryDD* m_cateDD = nullptr;
    RootAddViewController* m_addPage = nullptr;
    QMenu* m_menu = nullptr;
    // The label the open menu, and the rename in progress, act on.
    std::shared_ptr<Zovo::CategoryInfo> m_menuCategory;
    std::shared_ptr<Zovo::CategoryInfo> m_renaming;
    // Every reload and every click is numbered; only the latest may show its result.
    quint64 m_reloadGeneration = 0;
    quint64 m_clickGeneration = 0;
    // The row of a click whose page is loading; -1 when none is.
    int m_pendingRow = -1;
};
