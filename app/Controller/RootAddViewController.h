#pragma once

#include "Controller/CategoryPage.h"
#include "Controller/SuperViewController.h"
#include "Utils/HideBatch.h"
#include "View/DestinationViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <utility>

class BatchProgressView;
class DestinationView;
class FileChooser;
class QLabel;
class QPushButton;

namespace Zovo {
class CategoryInfo;
class HideTable;
} // namespace Zovo

// The add page of the library window, shown while the current category or label holds no
// items: a drop area with a tip and an Add button. Files and folders dropped there or chosen
// are hidden into the page's category through one batch (HideBatch): each item is checked
// against the category on its own ("kind error" for those that don't fit), the progress shows
// on the page, and at the end the page slides to the item list when anything was hidden, then
// tells what failed. The page never calls the engine while the library is locked: it asks for
// the lock screen instead (lockRequested).
//
// The category pane hands the page its table and category before showing it. The page follows
// language changes only through the window, which runs its viewDidLoad again.
//
// Thread-safety: main thread only.
class RootAddViewController : public SuperViewController, public CategoryPage, public DestinationViewDelegate {
    Q_OBJECT

public:
    explicit RootAddViewController(QWidget* parent = nullptr);
    ~RootAddViewController() override;

    QLabel* destinationImageView = nullptr;
    DestinationView* destinationView = nullptr;
    QPushButton* addBtn = nullptr;
    QLabel* tipLabel = nullptr;
    BatchProgressView* progressView = nullptr;

    // Set by the library window before it shows the page or changes the category.
    const std::shared_ptr<Zovo::CategoryInfo>& currentCateogry() const override { return m_currentCateogry; }
    void setCurrentCateogry(std::shared_ptr<Zovo::CategoryInfo> category) override
    {
        m_currentCateogry = std::move(category);
    }
    const std::shared_ptr<Zovo::HideTable>& hideTable() const { return m_hideTable; }
    void setHideTable(std::shared_ptr<Zovo::HideTable> table) override { m_hideTable = std::move(table); }

    // Texts and looks only; no registration for language changes of its own.
    void viewDidLoad() override;
    void viewWillAppear() override;
    void setView();
    void setDestination();

    // Hides the items in a later turn of the event loop.
    void processURL(const QList<QUrl>& urls) override;
    // The Add button: a chooser of files and folders.
    void addAction();
    FileChooser* chooser() const;
    // Hides the items into the current category; refused while work runs.
    void handleURL(const QList<QUrl>& urls);
    // The running batch; null when none runs.
    HideBatch* batch() const { return m_batch; }

signals:
    // Items were hidden into the label with this id: the window shows its item list (when that
    // label's row is still the one chosen).
    void convert(qsizetype labelId);
    // The data password is gone: the window locks.
    void lockRequested();
    // A batch of this page has ended and reported.
    void batchEnded(const HideBatch::Report& report);

private:
    void batchFinished(qsizetype labelId, const HideBatch::Report& report);

    std::shared_ptr<Zovo::CategoryInfo> m_currentCateogry;
    std::shared_ptr<Zovo::HideTable> m_hideTable;
    QPointer<FileChooser> m_chooser;
    QPointer<HideBatch> m_batch;
};
