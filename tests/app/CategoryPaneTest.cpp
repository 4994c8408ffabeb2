/*
 * Drives the library window's category pane with mouse clicks, context menus and typed names, and
 * checks the rows, the page shown and the files on disk. The suite starts the application's
 * services in a temporary home and opens the window, then puts a recording page in place of the
 * item page. Alerts are answered by a callback that notes their texts, so tests can check what was
 * asked or reported. List loads and page slides end later than the click that starts them, so most
 * checks poll or call settle() first. Labels and files made by one test are used by later ones, so
 * the order of the tests matters.
 */
#include "OffscreenTest.h"
#include "EngineCalls.h"
#include "PrivateBus.h"
#include "ScratchDefaults.h"
#include "TestFiles.h"

#include "AppDelegate.h"
#include "Controller/CategoryPage.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/RootAddViewController.h"
#include "Controller/RootTabViewController.h"
#include "Controller/RootViewController.h"
#include "Controller/RootWatchViewController.h"
#include "Controller/RootWindowViewController.h"
#include "DataSource/DetailCategoryDD.h"
#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Service/HideService.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/NotificationService.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIUtil.h"
#include "View/EditTextField.h"
#include "View/LeftCategoryTableView.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Zovo::CategoryInfo;
using Zovo::HideService;

namespace {

// The same password goes to the service, to each direct engine call and to listed(); items hidden
// under one password are looked up with it again.
const QString kPassword = QStringLiteral("the data password");

// Looks up the displayed string for a key, so expectations follow the language in use instead of
// fixed English words.
QString text(const char* key)
{
    return SettingInfo::valueOf(QString::fromUtf8(key));
}

// Stands in for the item page: records the categories it is handed, each showing and each label
// whose items it is asked to delete, which a real item page, never shown, then deletes.
class FakeItemPage : public SuperViewController, public CategoryPage, public labelDeleteDelegate {
public:
    // The category handed over last. currentCateogry() returns a reference to this member, so it
    // can't be replaced by a temporary. init() doesn't clear it.
    std::shared_ptr<CategoryInfo> category;
    // Category ids in the order they were handed over, which lets a test tell one page load from
    // two: {1} means that only category 1 ever arrived.
    QList<qsizetype> handed;
    int appearances = 0;
    QStringList deleted;
    std::shared_ptr<Zovo::HideTable> deletedFrom;
    RootWatchViewController remover;

    // Notes the label and the table, then passes the call on with its callback, so the restore
    // really happens and whoever asked for the deletion is told by the real page's work, not by
    // this class.
    void deleteItem(const QString& label, const std::shared_ptr<Zovo::HideTable>& table,
                    AfterFinish afterFinish) override
    {
        deleted.append(label);
        deletedFrom = table;
        remover.deleteItem(label, table, std::move(afterFinish));
    }

    const std::shared_ptr<CategoryInfo>& currentCateogry() const override { return category; }
    void setCurrentCateogry(std::shared_ptr<CategoryInfo> c) override
    {
        category = std::move(c);
        // Reads the member, since c is empty after the move. A null category is recorded as -2
        // instead of being dereferenced.
        handed.append(category ? category->labelInfo->id : -2);
    }
    // The table isn't kept, because deleteItem() is given the one to work on.
    void setHideTable(std::shared_ptr<Zovo::HideTable>) override {}
    void viewWillAppear() override { ++appearances; }
};

} // namespace

// The library window's category pane on a library of its own, with the real engine on real files.
// The tests build on each other's labels and items, in order.
class CategoryPaneTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The data folder, the notification bus and the alert callback are
    // set before initService(), so that the service starts with the test's own surroundings.
    void initTestCase()
    {
        QVERIFY(m_home.isValid() && m_defaults.isValid() && m_bus.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        NotificationService::useBus(m_bus.connect(QStringLiteral("notices")));
        // Answers alerts without a person. With two buttons, m_confirm picks Confirm or Cancel; an
        // alert whose single button is Confirm gets it pressed even when m_confirm is false, as
        // there is no Cancel to press.
        UIUtil::setAlertRunner([this](QMessageBox& alert) {
            m_alerts.append({alert.text(), alert.informativeText()});
            for (QAbstractButton* button : alert.buttons()) {
                if (button->text() == text(m_confirm ? "Confirm" : "Cancel") ||
                    (alert.buttons().size() == 1 && button->text() == text("Confirm")))
                    button->click();
            }
        });
        AppDelegate::Openers openers;
        openers.unlock = [] { PasswordAuthenticationWindowController::openWindow(); };
        openers.library = [] { RootWindowViewController::openWindow(); };
        m_delegate = std::make_unique<AppDelegate>(openers, [] { return true; });
        m_delegate->initService();
        // Set directly, since these tests open the library window without going through the unlock
        // screen.
        HideService::setPassword(kPassword);
        QVERIFY(QDir().mkpath(user()));

        RootWindowViewController::openWindow();
        m_library = RootWindowViewController::window()->contentController();
        m_list = m_library->leftCategoryTableView();
        m_tab = m_library->tabViewController();
        // Put in before the first click, so that every category the tests choose is recorded. The
        // raw pointer stays in use until the last test; this class doesn't delete it.
        m_itemPage = new FakeItemPage;
        m_tab->setItemPage(m_itemPage);
        QVERIFY(QTest::qWaitForWindowExposed(RootWindowViewController::window()->loadedWindow()));
        settle();
        // Fixes the starting rows that later tests give by number: 0 to 3 are the built-in
        // categories and 4 is the add entry.
        QCOMPARE(titles(), (QStringList{text("All Files"), text("Documents"), text("Media"), text("Other"),
                                        text("Add Folder")}));
    }

    // Runs before each test and each data row, so counts such as m_alerts.size() cover that one
    // run. Labels and hidden files are kept on purpose.
    void init()
    {
        m_alerts.clear();
        m_confirm = true;
        m_itemPage->handed.clear();
        m_itemPage->appearances = 0;
        m_itemPage->deleted.clear();
    }

    // A busy token still held after a test would make the next test's label work be refused, so it
    // is caught here, at the test that left it.
    void cleanup()
    {
        settle();
        QCOMPARE(BusyCount::count(), 0);
    }

    // The window closes and engine work ends before the delegate goes. The alert callback captures
    // this object, so it is removed before the object is destroyed.
    void cleanupTestCase()
    {
        RootWindowViewController::window()->closeWindow();
        EngineBridge::waitForDone();
        m_delegate.reset();
        UIUtil::setAlertRunner({});
        NotificationService::useBus(std::nullopt);
    }

    // A click shows its row's page: the item page when the category holds items, else the add
    // page, sliding down when moving up the list, otherwise up; the page changes once the slide
    // is over, and a new click ends a running slide at once.
    void clicksShowThePageOfTheirRow()
    {
        // Nothing is hidden yet, so even "All Files" (id 0) starts on the add page.
        QCOMPARE(m_tab->selectedTabViewItemIndex(), RootTabViewController::kAddPage);
        QCOMPARE(m_library->addPage()->currentCateogry()->labelInfo->id, 0);
        // Hidden through the window's own table but not through the pane, so "Documents" holds one
        // item before its first click.
        QCOMPARE(EngineCalls::hide(m_library->hideTable(), write("minutes.txt"), kPassword, "Documents"),
                 (Outcome{true, ""}));

        click(1);
        QTRY_VERIFY(m_tab->isSliding());
        QCOMPARE(m_tab->selectedTabViewItemIndex(), RootTabViewController::kAddPage);
        QTRY_COMPARE(m_tab->selectedTabViewItemIndex(), RootTabViewController::kItemPage);
        QCOMPARE(m_itemPage->handed, QList<qsizetype>{1});
        QCOMPARE(m_library->currentCategoryIndex(), 1);
        QVERIFY(m_itemPage->isVisible());

        click(2); // "Media" holds nothing
        QTRY_COMPARE(m_tab->selectedTabViewItemIndex(), RootTabViewController::kAddPage);
        QCOMPARE(m_library->addPage()->currentCateogry()->labelInfo->id, 2);

        // "All Files" counts the file hidden under "Documents", so this click leads from the add
        // page back to the item page.
        click(0);
        settle();
        QCOMPARE(m_tab->selectedTabViewItemIndex(), RootTabViewController::kItemPage);
        // Between two categories with items: no slide, the item page loads the new category.
        const int shown = m_itemPage->appearances;
        click(1);
        QTRY_COMPARE(m_library->currentCategoryIndex(), 1);
        QVERIFY(!m_tab->isSliding());
        QCOMPARE(m_itemPage->appearances, shown + 1);
        QCOMPARE(m_itemPage->handed.back(), 1);

        // "Other" is empty, so a slide to the add page begins. The click on row 0 must finish it
        // at once: the add page is checked without polling, and only after settle() has the second
        // slide reached the item page.
        click(3);
        QTRY_VERIFY(m_tab->isSliding());
        click(0);
        QCOMPARE(m_tab->selectedTabViewItemIndex(), RootTabViewController::kAddPage);
        QVERIFY(!m_tab->isSliding());
        settle();
        QCOMPARE(m_tab->selectedTabViewItemIndex(), RootTabViewController::kItemPage);
        QCOMPARE(m_list->currentIndex().row(), 0);
    }

    // A page load that arrives after a newer click is dropped: the page shown is the last
    // click's, and so is the highlighted row.
    void aStalePageLoadIsDropped()
    {
        // Called back to back, without the waits of a mouse test, so the loads for row 0 and for
        // the refresh are overtaken by row 1. Had either got through, handed would hold more than
        // the single 1.
        m_library->clickEvent(0);
        m_library->reloadData(true);
        m_library->clickEvent(1);
        settle();
        QCOMPARE(m_itemPage->handed, QList<qsizetype>{1});
        QCOMPARE(m_library->currentCategoryIndex(), 1);
        QCOMPARE(m_list->currentIndex().row(), 1);
        QCOMPARE(m_library->cateDD()->selectedRow(), 1);
    }

    void labelsAreAddedAndRenamed()
    {
        const int shownPage = m_tab->selectedTabViewItemIndex();
        // The first label takes row 4 and pushes the add entry to row 5, hence the next click. The
        // second label gets " 2" because the plain title is taken. Neither click changes the page
        // or the highlighted row.
        click(4); // the add entry
        QTRY_VERIFY(titles().contains(text("Title")));
        click(5);
        QTRY_VERIFY(titles().contains(text("Title") + " 2"));
        QCOMPARE(titles().back(), text("Add Folder"));
        QCOMPARE(m_tab->selectedTabViewItemIndex(), shownPage);
        QCOMPARE(m_list->currentIndex().row(), 1);

        // Built-in rows and the add entry offer only adding; row 4, the first label of the user's,
        // can also be deleted and renamed.
        QCOMPARE(menuAt(1), QStringList{text("Add Folder")});
        QCOMPARE(menuAt(rowOf(text("Add Folder"))), QStringList{text("Add Folder")});
        QCOMPARE(menuAt(4), (QStringList{text("Delete Folder"), text("Rename Folder"), "", text("Add Folder")}));

        rename(text("Title"), "Trips");
        QTRY_VERIFY(titles().contains("Trips"));
        QVERIFY(!titles().contains(text("Title")));
        QVERIFY(m_alerts.isEmpty());
    }

    // Each row is tried on "Trips". The first case needs the "Title 2" left by the previous test,
    // and the last uses the add entry's internal title, not the text its row displays.
    void renamesThatWouldClashAreRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another label's") << text("Title") + " 2" << text("Label name exists");
        QTest::newRow("blank") << QString("   ") << text("Label name empty");
        QTest::newRow("built-in") << QString("Media") << text("Label name reserved");
        QTest::newRow("the add entry's") << QString("AddBtnLabel") << text("Label name reserved");
    }

    void renamesThatWouldClashAreRefused()
    {
        QFETCH(QString, title);
        QFETCH(QString, reason);
        const QStringList before = titles();
        rename("Trips", title);
        QTRY_COMPARE(m_alerts.size(), 1);
        QCOMPARE(m_alerts.front(), (std::pair{text("Rename Error"), reason}));
        settle();
        QCOMPARE(titles(), before);
    }

    // The items of a renamed label go with it.
    void renameKeepsTheItemsOfTheLabel()
    {
        const QString path = write("itinerary.txt");
        QCOMPARE(EngineCalls::hide(m_library->hideTable(), path, kPassword, "Trips"), (Outcome{true, ""}));
        rename("Trips", "Travel");
        QTRY_VERIFY(titles().contains("Travel"));
        QCOMPARE(listed("Travel"), 1);
        QCOMPARE(listed("Trips"), 0);

        // The rename may already have handed the page a category, so the list is emptied to count
        // just the load caused by this click.
        m_itemPage->handed.clear();
        click(rowOf("Travel"));
        QTRY_COMPARE(m_itemPage->handed.size(), 1);
        QCOMPARE(m_tab->selectedTabViewItemIndex(), RootTabViewController::kItemPage);
    }

    // Deleting a label asks first; confirmed, it restores the label's hidden items to where they
    // were, byte for byte, removes the label and shows "All Files".
    void deleteRestoresTheItemsAndRemovesTheLabel()
    {
        // This file was hidden under "Trips" by the previous test and followed the label to
        // "Travel", so it must be absent until the label is deleted.
        const QString path = user("itinerary.txt");
        m_confirm = false;
        triggerMenu(rowOf("Travel"), text("Delete Folder"));
        // Needs no polling, as the question is asked and answered within the triggered action.
        QCOMPARE(m_alerts.size(), 1);
        QCOMPARE(m_alerts.front().first, text("Confirm"));
        settle();
        QVERIFY(titles().contains("Travel"));
        QVERIFY(!QFileInfo::exists(path));

        m_confirm = true;
        triggerMenu(rowOf("Travel"), text("Delete Folder"));
        QTRY_VERIFY(!titles().contains("Travel"));
        settle();
        QCOMPARE(m_itemPage->deleted, QStringList{QStringLiteral("Travel")});
        QCOMPARE(m_itemPage->deletedFrom, m_library->hideTable());
        QCOMPARE(TestFiles::readFile(path), contents("itinerary.txt"));
        QCOMPARE(listed("Travel"), 0);
        QCOMPARE(m_library->currentCategoryIndex(), 0);
        QCOMPARE(m_list->currentIndex().row(), 0);
        QCOMPARE(m_alerts.size(), 2); // the two questions, no failure
    }

    // When an item can't be restored (its place is taken), the label stays with it.
    void deleteThatFailsKeepsTheLabel()
    {
        addLabel("Keep");
        const QString path = write("kept.txt");
        QCOMPARE(EngineCalls::hide(m_library->hideTable(), path, kPassword, "Keep"), (Outcome{true, ""}));
        // Takes the hidden file's old place, so restoring it there must fail. Two alerts follow:
        // the question, then the error.
        TestFiles::writeFile(path, "something else now lives here");
        triggerMenu(rowOf("Keep"), text("Delete Folder"));
        QTRY_COMPARE(m_alerts.size(), 2);
        QCOMPARE(m_alerts.back().first, text("Error"));
        QVERIFY(m_alerts.back().second.startsWith(text("Delete Label Fail")));
        settle();
        QVERIFY(titles().contains("Keep"));
        QCOMPARE(listed("Keep"), 1);
    }

    // The menu's label is the one right-clicked, even when the rows move before the choice.
    void theMenuActsOnTheLabelItOpenedFor()
    {
        addLabel("Alpha");
        addLabel("Beta");
        addLabel("Gamma");
        const int beta = rowOf("Beta");
        QStringList shown = menuAt(beta, /*keepOpen=*/true);
        QVERIFY(shown.contains(text("Delete Folder")));
        // Alpha goes behind the menu's back: Gamma moves up into Beta's row.
        QVERIFY(HideService::deleteLabel(*m_library->cateDD()->categoryAt(rowOf("Alpha"))).ok);
        m_library->reloadData(false);
        QTRY_COMPARE(rowOf("Gamma"), beta);
        action(text("Delete Folder"))->trigger();
        m_library->categoryMenu()->hide();
        // A menu that remembered the row number would delete Gamma here, as Gamma now stands where
        // Beta was.
        QTRY_VERIFY(!titles().contains("Beta"));
        QVERIFY(titles().contains("Gamma"));
    }

    void labelWorkIsRefusedWhileWorkRuns()
    {
        const QStringList before = titles();
        QSignalSpy refused(BusyCount::instance(), &BusyCount::refused);
        {
            // Held only inside this block: settle() waits until nothing is busy and would time out
            // if the token were still raised.
            BusyCount::Token running = BusyCount::raise();
            click(rowOf(text("Add Folder")));
            triggerMenu(rowOf("Gamma"), text("Rename Folder"));
            QVERIFY(!m_list->findChild<EditTextField*>());
            triggerMenu(rowOf("Gamma"), text("Delete Folder"));
            // One refusal each for adding, renaming and deleting. The rename is turned down before
            // an edit field is made, not when the name is entered.
            QCOMPARE(refused.size(), 3);
        }
        settle();
        QCOMPARE(titles(), before);
        QVERIFY(m_alerts.isEmpty());
    }

    // Items dropped on the add page of an empty label are hidden there, and the page moves on
    // to them.
    void dropOnTheAddPageShowsTheItems()
    {
        click(rowOf("Gamma"));
        QTRY_COMPARE(m_library->addPage()->currentCateogry()->labelInfo->title, QStringLiteral("Gamma"));
        settle();
        QCOMPARE(m_tab->selectedTabViewItemIndex(), RootTabViewController::kAddPage);
        const QString first = write("gamma-1.txt");
        const QString second = write("gamma-2.txt");
        m_library->addPage()->processURL({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        QTRY_COMPARE(m_tab->selectedTabViewItemIndex(), RootTabViewController::kItemPage);
        QCOMPARE(m_itemPage->category->labelInfo->title, QStringLiteral("Gamma"));
        QVERIFY(!QFileInfo::exists(first) && !QFileInfo::exists(second));
        QCOMPARE(listed("Gamma"), 2);
        QVERIFY(m_alerts.isEmpty());
    }

    // A list that can't be read (here: the wrong data password) is said so over the pages.
    void anUnreadableListIsSaidSo()
    {
        HideService::setPassword(QStringLiteral("not the data password"));
        m_library->reloadData(true);
        QTRY_COMPARE(m_tab->notice(), text("Category list unreadable"));
        // Only the add entry is left, so an unreadable list isn't mistaken for the built-in rows
        // alone.
        QCOMPARE(titles(), QStringList{text("Add Folder")});
        // The right password comes back before the reload, which must clear the notice and bring
        // the labels back unchanged.
        HideService::setPassword(kPassword);
        m_library->reloadData(true);
        QTRY_VERIFY(m_tab->notice().isEmpty());
        QVERIFY(titles().contains("Gamma"));
    }

private:
    QString user(const QString& name = QString()) const
    {
        const QString root = m_home.filePath(QStringLiteral("user"));
        return name.isEmpty() ? root : root + '/' + name;
    }
    // Derived from the name, so a restored file can be checked without a saved copy:
    // "itinerary.txt" holds "contents of itinerary.txt" and a newline.
    static QByteArray contents(const QString& name) { return "contents of " + name.toUtf8() + '\n'; }
    QString write(const QString& name)
    {
        TestFiles::writeFile(user(name), contents(name));
        return user(name);
    }

    // Waits until no list load, slide or operation runs.
    void settle()
    {
        // Finished work can queue events that start another list load, so the events are delivered
        // afterwards and the progress is checked again. A failed wait leaves only this function;
        // the caller goes on with the failure recorded.
        QTRY_VERIFY_WITH_TIMEOUT(!m_library->isProgressShown() && !m_tab->isSliding() && !BusyCount::isBusy(), TestBudget::work());
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        QTRY_VERIFY(!m_library->isProgressShown());
    }

    // Read from the pane's data source, with the add entry as the last row, so a count of titles
    // is one more than the count of categories.
    QStringList titles() const
    {
        QStringList list;
        for (int row = 0; row < m_library->cateDD()->rowCount(); ++row)
            list << m_library->cateDD()->index(row).data().toString();
        return list;
    }
    // Gives the first match, or -1 when no row has the title; click() fails on -1.
    int rowOf(const QString& title) const { return int(titles().indexOf(title)); }
    // Asks the table itself, so the result doesn't depend on what the pane shows.
    int listed(const QString& label) const
    {
        return int(m_library->hideTable()->getDatailInfo(label, kPassword, true).size());
    }

    void click(int row)
    {
        QVERIFY(row >= 0);
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, m_list->visualRect(m_list->model()->index(row, 0)).center());
    }

    // Needs the default title to be free: a new label is found by it and then renamed. If a label
    // were still called that, the new one would get a number and the old one would be renamed.
    void addLabel(const QString& title)
    {
        const int before = int(titles().size());
        click(rowOf(text("Add Folder")));
        QTRY_COMPARE(titles().size(), before + 1);
        rename(text("Title"), title);
        QTRY_VERIFY(titles().contains(title));
    }

    // The menu's items for a right click on row (separators as "").
    QStringList menuAt(int row, bool keepOpen = false)
    {
        // The event is sent, not posted, so the menu is already filled for this row when its items
        // are read. With keepOpen the caller has to hide it.
        const QPoint at = m_list->visualRect(m_list->model()->index(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(m_list->viewport(), &event);
        QStringList items;
        for (QAction* item : m_library->categoryMenu()->actions())
            items << item->text();
        if (!keepOpen)
            m_library->categoryMenu()->hide();
        return items;
    }
    QAction* action(const QString& title) const
    {
        for (QAction* item : m_library->categoryMenu()->actions()) {
            if (item->text() == title)
                return item;
        }
        return nullptr;
    }
    // The action is looked up while the menu belongs to this row, and the menu is hidden before
    // the choice runs, since a choice may bring up an alert.
    void triggerMenu(int row, const QString& title)
    {
        menuAt(row, true);
        QAction* chosen = action(title);
        QVERIFY2(chosen, qPrintable(title));
        m_library->categoryMenu()->hide();
        chosen->trigger();
    }
    // Renames a label in place through its menu, as a person would.
    void rename(const QString& from, const QString& to)
    {
        // A pending list load could move the rows between looking one up and right-clicking it.
        settle();
        triggerMenu(rowOf(from), text("Rename Folder"));
        auto* field = m_list->findChild<EditTextField*>();
        QVERIFY(field);
        // Typing then replaces the old title instead of adding to it; Return commits the new one.
        field->selectAll();
        QTest::keyClicks(field, to);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }

    QTemporaryDir m_home;
    ScratchDefaults m_defaults;
    PrivateBus m_bus;
    std::unique_ptr<AppDelegate> m_delegate;
    // This pointer and the two below are borrowed from the library window, which stays open until
    // cleanupTestCase().
    RootViewController* m_library = nullptr;
    LeftCategoryTableView* m_list = nullptr;
    RootTabViewController* m_tab = nullptr;
    FakeItemPage* m_itemPage = nullptr;
    // The text and informative text of each alert since init(), in the order shown.
    QList<std::pair<QString, QString>> m_alerts;
    // The answer given to questions. init() sets it to true, so a test that wants Cancel has to
    // clear it itself.
    bool m_confirm = true;
};

QTEST_MAIN(CategoryPaneTest)
#include "CategoryPaneTest.moc"
