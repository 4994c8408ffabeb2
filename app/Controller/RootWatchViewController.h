#pragma once

#include "Controller/CategoryPage.h"
#include "Controller/SuperViewController.h"
#include "Controller/labelDeleteDelegate.h"
#include "DataSource/ItemEntry.h"
#include "Utils/HideBatch.h"
#include "Utils/PreviewScratch.h"
#include "View/DestinationViewDelegate.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace Zovo {
class CategoryInfo;
class DetailInfo;
class HideTable;
}
namespace Ui {
class RootWatchViewController;
}

class BatchProgressView;
class ConvertBtn;
class DetailDetailCellView;
class HideBtn;
class MyQLPreviewView;
class NewDestinationView;
class OutlineView;
class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QTableView;
class SelectAllBtn;
class WatchDetailCategoryDD;
class WatchDetailContentDD;

// The item page of the library window: every listed item of one category or label, found by
// search and sort, ticked one by one or all at once, and hidden or restored with its switch or in
// bulk. The library window hands it the category and the table (setCurrentCateogry, setHideTable)
// and shows it; it then loads the category's list on a worker (initData) and shows it through its
// list model, whose search text and sort choice survive category and language changes.
//
// Loads: each load reads the list and decrypts every shown name and path off the UI thread; a
// load that arrives after a newer one was started is dropped, so the list shown always belongs
// to the last request. A page shown while work runs keeps its list until the work has ended, then
// loads; when the work still runs a second after the showing, a "Working" alert says so. Every
// load unticks everything and turns select-all off. Loads show the window's progress indicator
// (loadingChanged) but never count as work: they don't hold quit or close back.
//
// The page doesn't follow language changes by itself: the library window reruns viewDidLoad of
// the page it shows, which sets every text and look again.
//
// Actions: drops and the chooser hide items into the category; a row's switch hides its item
// again or restores it; the hide button hides the ticked items that are shown; the pull-down hides
// every shown item, hides or restores the ticked ones, or takes the ticked ones off the list. Each
// runs as one batch (HideBatch), refused while any work runs, and ends with a reload and one report
// of what failed. Items are chosen by their state now, not as the list was loaded: rows are brought
// up to what the table holds first, so an item hidden or restored elsewhere since is left alone.
// Every action unticks everything. The page never calls the engine while the library is locked: it
// asks for the lock screen instead (lockRequested). For the category pane it also takes a deleted
// label's items off the list (labelDeleteDelegate).
//
// Preview: a click on a row shows its entry in the pane beside the list, with its name and path
// above and its file information below. An item in its place (and a folder entry) is shown where
// it is; a hidden file is decrypted on a worker into the one scratch copy (PreviewScratch) while
// the pane shows that it is being prepared, and shown from there. A newer click, a lock, the page
// going or being shown again remove the copy, which also ends its decryption; a pane that showed
// a copy is emptied then, so it never shows a file that is gone. A file that can't be previewed,
// or is larger than previewSizeLimit(), shows its icon and name and says why.
//
// Thread-safety: main thread only.
class RootWatchViewController : public SuperViewController,
                                public DestinationViewDelegate,
                                public CategoryPage,
                                public labelDeleteDelegate {
    Q_OBJECT

public:
    // Tags of the sort menu's items: keys 0 to 3, directions 5 and up.
    enum SortTag : int { DateAddedTag = 0, PathTag = 1, NameTag = 2, VisibilityTag = 3, AscendingTag = 5,
                         DescendingTag = 6 };
    // Tags of the action pull-down's items; 0 is its title.
    enum ConverTag : int { TitleTag = 0, HideAllTag = 1, HideSelectedTag = 3, UnhideSelectedTag = 4,
                           RemoveTag = 6 };

    explicit RootWatchViewController(QWidget* parent = nullptr);
    ~RootWatchViewController() override;

    // Set by the library window before it shows the page or changes the category.
    const std::shared_ptr<Zovo::CategoryInfo>& currentCateogry() const override { return m_currentCateogry; }
    void setCurrentCateogry(std::shared_ptr<Zovo::CategoryInfo> category) override;
    const std::shared_ptr<Zovo::HideTable>& hideTable() const { return m_hideTable; }
    void setHideTable(std::shared_ptr<Zovo::HideTable> table) override;

    // Loads the current category's list on a worker; with isReload the shown list is rebuilt
    // when it arrives.
    void initData(bool isReload);
    // Rebuilds the shown list from the last load with the model's search text and sort choice.
    void reloadData();
    // The list last loaded (also the current category's detailInfos).
    const QList<std::shared_ptr<Zovo::DetailInfo>>& detailInfo() const { return m_detailInfo; }
    // The list model; made by the first reloadData().
    WatchDetailCategoryDD* detailDD() const { return m_detailDD; }


    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    // Drops on the drop area.
    void processURL(const QList<QUrl>& urls) override;
    // Hides files and folders into the current category; each is checked against it.
    void handleURL(const QList<QUrl>& urls);
    // A row's switch was clicked: hides its item again or restores it.
    void recoverAction(const QModelIndex& index);
    // Hides the entry again when it is back in its place, restores it when it is hidden. Without
    // finishFun the page reports a failure itself; with it, finishFun is told instead, once, with
    // the outcome and the failure's text (looked up), also when the change is refused. The list
    // reloads either way.
    void recoverAction(const std::shared_ptr<Zovo::DetailInfo>& row, const Zovo::HideService::Finish& finishFun = {});
    // The hide button: hides every ticked shown entry that is not hidden.
    void convertAction();
    // An item of the action pull-down was chosen (its data is its tag).
    void converPopAction(QAction* chosen);
    // Takes every item filed under the label off the list, restoring the hidden ones; runs
    // whether or not other work runs (the caller decides). A failure is shown here; afterFinish is
    // told either way, with the engine's message as it came. A success removes the preview's
    // decrypted copy, which may be one of those items.
    void deleteLabelFilesAction(const QString& label, const std::shared_ptr<Zovo::HideTable>& table,
                                labelDeleteDelegate::AfterFinish afterFinish);
    void deleteItem(const QString& label, const std::shared_ptr<Zovo::HideTable>& table,
                    AfterFinish afterFinish) override
    {
        deleteLabelFilesAction(label, table, std::move(afterFinish));
    }
    // The running batch of this page; null when none runs.
    HideBatch* batch() const { return m_batch; }
    BatchProgressView* progressView() const { return m_progressView; }

    // The add button and the drop area's double click: a chooser of files and folders.
    void addAction();
    void itemAddAction() { addAction(); }
    void mouseDownAction() { addAction(); }
    // A row's check box was clicked; state is the state the click leads to.
    void clickAction(const QModelIndex& index, int state);
    // The select-all button was clicked.
    void selectAllAction(QObject* sender);
    // An item of the sort menu was chosen.
    void sortByAction(QAction* chosen);
    // Ticks every shown entry (state on) or none (off or mixed); flag rebuilds the list.
    void updateSelectAll(int state, bool flag);
    // Select-all shows state and its title ("Unselect All" while on, else "Select All").
    void updateSelctAllTitle(int state);

    // The preview last shown: what the preview view shows (the scratch copy, or the item in its
    // place; absent when none), the name and path lines, whether the information table is filled.
    struct tempItem {
        std::optional<QUrl> path;
        QString title;
        QString pathString;
        bool isShowContent = true;
    };
    // Hidden files whose encrypted copy is larger are not decrypted to be previewed.
    static constexpr qint64 kPreviewSizeLimit = qint64(512) << 20;

    // Where hidden files are decrypted to be previewed (SupportFolder::scratchPath).
    static QString documentPath();
    // A row was clicked: its entry is previewed.
    void watchClickAction(const std::shared_ptr<Zovo::DetailInfo>& row);
    // Removes the preview's decrypted copy, ending a decryption under way; a pane that showed or
    // prepared one is emptied.
    void removeTemp();
    // Shows path in the preview view, the name and path lines above it, and its information below
    // it when isShowContent; remembered as temp().
    void setConectView(const QUrl& path, const QString& title, const QString& pathString, bool isShowContent);
    // Empties the name and path lines and takes the preview view out of the pane.
    void deSetContentView();
    // Fills the information table for url, or empties it.
    void reloadContentDD(const QUrl& url, bool isShowContent);
    const tempItem& temp() const { return m_temp; }
    // Absent until the first preview.
    MyQLPreviewView* pView() const { return m_pView; }
    WatchDetailContentDD* contentDD() const { return m_contentDD; }
    // Whether a hidden file is being decrypted for the preview.
    bool isPreparingPreview() const { return m_previewPending; }
    qint64 previewSizeLimit() const { return m_previewSizeLimit; }
    void setPreviewSizeLimit(qint64 bytes) { m_previewSizeLimit = bytes; }
    // The text whole when it has at most `whole` characters; else its first `head` characters,
    // "..." and its last `tail` characters.
    static QString abbreviated(const QString& text, int whole, int head, int tail);

    // The page's controls, for the library window and the tests.
    OutlineView* detailTableView() const;
    SelectAllBtn* selectAllBtn() const;
    HideBtn* sortByBtn() const;
    QMenu* sortMenu() const { return m_sortMenu; }
    ConvertBtn* converBtn() const;
    HideBtn* converPopupBtn() const;
    QMenu* converMenu() const { return m_converMenu; }
    NewDestinationView* destinationView() const;
    HideBtn* addBtn() const;
    QLabel* sortTextField() const;
    QWidget* quickLookContentView() const;
    QLabel* rightCustomTitleTextField() const;
    QLabel* rightCustomPathTextField() const;
    QTableView* detailContentTableView() const;

public slots:
    // The library window's search field hands its text over here.
    void searchAction(QLineEdit* sender);

signals:
    // A list load started (true) or the last one running ended (false).
    void loadingChanged(bool loading);
    // A load was stored (and shown, when it asked to be).
    void listLoaded();
    // The data password is gone: the window locks.
    void lockRequested();
    // A batch of this page has ended and reported.
    void batchEnded(const HideBatch::Report& report);
    // A hidden file's preview was prepared: it shows, or says why it can't.
    void previewPrepared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setView();
    void setSortBy();
    void setSortTitle();
    void selectTicked();
    QMenu* makeSortMenu();
    QMenu* makeConverMenu();
    void showChosen(const QList<QUrl>& urls);
    // The shown entries to switch to hidden (or shown), after bringing their rows up to date;
    // ticked ones only when tickedOnly.
    std::vector<ItemEntry*> entriesToChange(bool hide, bool tickedOnly);
    void untickAll();
    // Starts the batch unless the library is locked; reloads and reports when it ends, to
    // finishFun instead of an alert when one is given (also when the batch can't start).
    bool startBatch(QList<HideBatch::Item> items, const std::vector<ItemEntry*>& entries,
                    const Zovo::HideService::Finish& finishFun = {});
    void changeEntries(const std::vector<ItemEntry*>& entries);
    void removeTicked();
    // Keys of the folders expanded now, so a new list opens them again.
    QSet<QString> expandedFolders() const;
    void expandFolders(const QSet<QString>& keys);
    MyQLPreviewView* previewView();
    void setPreviewLines(const QString& title, const QString& pathString);
    void prepareHidden(const Zovo::DetailInfo& row, const QString& title, const QString& origin);
    void previewReady(quint64 ticket, const PreviewScratch::Outcome& outcome);
    // The pane says why the item shows no contents.
    void showPreviewMessage(const QString& title, const QString& pathString, const QString& message);

    const std::unique_ptr<Ui::RootWatchViewController> m_ui;
    DetailDetailCellView* m_rowDelegate;
    QMenu* m_sortMenu = nullptr;
    QActionGroup* m_sortKeys = nullptr;
    QActionGroup* m_sortDirections = nullptr;
    QMenu* m_converMenu = nullptr;
    BatchProgressView* m_progressView = nullptr;
    QPointer<HideBatch> m_batch;

    std::shared_ptr<Zovo::CategoryInfo> m_currentCateogry;
    std::shared_ptr<Zovo::HideTable> m_hideTable;
    WatchDetailCategoryDD* m_detailDD = nullptr;
    QList<std::shared_ptr<Zovo::DetailInfo>> m_detailInfo;
    // The entries of a load not yet shown.
    std::optional<ItemEntry::List> m_loaded;
    quint64 m_loadGeneration = 0;
    // Shown while work ran: loads when it has ended.
    bool m_reloadWhenIdle = false;
    // Counts showings and goings, so a late "Working" alert belongs to the showing still on.
    quint64 m_showing = 0;
    int m_loadsRunning = 0;

    QHash<int, QString> m_sortDict;
    QHash<int, QString> m_converDict;

    tempItem m_temp;
    MyQLPreviewView* m_pView = nullptr;
    WatchDetailContentDD* m_contentDD = nullptr;
    qint64 m_previewSizeLimit = kPreviewSizeLimit;
    // The pane shows, or prepares, a decrypted copy.
    bool m_paneFromScratch = false;
    bool m_previewPending = false;
    // The scratch removal count the pending copy is made for.
    quint64 m_previewTicket = 0;
};
