/*
 * Checks the list model DetailCategoryDD alone and behind a real LeftCategoryTableView. loaded()
 * supplies a fixed list of seven entries, init() puts it in a model watched by Qt's model tester,
 * and the model's three callbacks write into m_clicks, m_adds and m_edits. Tests that need
 * selection, mouse, keys or renaming call showTable() first; the others read the model directly.
 * Row numbers in the tests rest on the order of loaded(): categories 0 to 3, labels 4 and 5, the
 * add entry 6.
 */
#include "OffscreenTest.h"

#include "DataSource/DetailCategoryDD.h"
#include "Model/CategoryInfo.h"
#include "Model/LabelInfo.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"
#include "View/CategoryCellView.h"
#include "View/EditTextField.h"
#include "View/LeftCategoryTableView.h"
#include "View/ListRole.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using Zovo::CategoryInfo;
using Zovo::LabelInfo;

namespace {

// The item list starts empty. canModify is what separates a label that can be renamed from a fixed
// entry.
std::shared_ptr<CategoryInfo> entry(qsizetype id, const QString& title, bool canModify, const QString& image)
{
    return std::make_shared<CategoryInfo>(QList<std::shared_ptr<Zovo::DetailInfo>>(), image,
                                          std::make_shared<LabelInfo>(id, title, canModify));
}

// The list as the library gives it: four categories, two labels (one named like a string key),
// the add entry.
DetailCategoryDD::Categories loaded()
{
    DetailCategoryDD::Categories list;
    // The categories take ids 0 to 3, so in this list the id of a category or label equals its
    // row. The add entry breaks that pattern with id -1 at row 6.
    qsizetype id = 0;
    for (const QString& title : CategoryInfo::label())
        list.append(entry(id++, title, false, title));
    list.append(entry(4, QStringLiteral("Trips"), true, QStringLiteral("Folder")));
    list.append(entry(5, QStringLiteral("Fail"), true, QStringLiteral("Folder")));
    list.append(entry(-1, QStringLiteral("AddBtnLabel"), false, QStringLiteral("add")));
    return list;
}

// Holds for the list from loaded() only; a label inserted before it moves the add entry down.
constexpr int kAddRow = 6;

} // namespace

class DetailCategoryDDTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dd = std::make_unique<DetailCategoryDD>(loaded());
        // Attached before the first filter, so the tester also watches the model go from no rows
        // to seven.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_dd.get(),
                                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_clicks.clear();
        m_adds.clear();
        m_edits.clear();
        m_dd->categoryClickEvent = [this](int row) { m_clicks.append(row); };
        m_dd->addAction = [this](int row) { m_adds.append(row); };
        m_dd->editAction = [this](int row, const QString& text) { m_edits.append({row, text}); };
        QCOMPARE(m_dd->rowCount(), 0); // nothing shows before the first filter
        // An empty filter text lets every entry through.
        m_dd->filterCategory(QString());
    }
    // The table and the tester both refer to the model, so they go first and the model last.
    void cleanup()
    {
        m_table.reset();
        m_tester.reset();
        m_dd.reset();
    }

    void rowsShowEachKindOfEntry_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<bool>("editable");
        const auto text = [](const char* value) { return QString::fromUtf8(value); };
        // The expected text is looked up in the same string table as the shown one, so the row
        // does not depend on the wording in use.
        QTest::newRow("category") << 1 << SettingInfo::valueOf(text("Documents")) << text("Documents") << true << false;
        QTest::newRow("label") << 4 << text("Trips") << text("Folder") << true << true;
        // A label is never looked up: "Fail" is a key of the string table.
        QTest::newRow("label named like a key") << 5 << text("Fail") << text("Folder") << true << true;
        QTest::newRow("add entry") << kAddRow << SettingInfo::valueOf(text("Add Folder")) << text("Add-folder") << false
                                   << false;
    }

    void rowsShowEachKindOfEntry()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, image);
        QFETCH(bool, selectable);
        QFETCH(bool, editable);
        // Four categories, two labels and the add entry.
        QCOMPARE(m_dd->rowCount(), 7);
        const QModelIndex index = m_dd->index(row);
        QCOMPARE(index.data(Qt::DisplayRole).toString(), text);
        QCOMPARE(index.data(Qt::AccessibleTextRole).toString(), text);
        QCOMPARE(index.data(ImageNameRole).toString(), image);
        QCOMPARE(index.data(ThemeFontRole).toString(), QStringLiteral("hide_main_category_unselect_title_font"));
        QCOMPARE(bool(index.flags() & Qt::ItemIsSelectable), selectable);
        QCOMPARE(bool(index.flags() & Qt::ItemIsEditable), editable);
        // An entry that cannot be renamed gives no edit value at all, not an empty string.
        QCOMPARE(index.data(Qt::EditRole).isValid(), editable);
        // The add entry alone brings its own text colour; the other rows answer with an invalid
        // value.
        QCOMPARE(index.data(Qt::ForegroundRole).isValid(), row == kAddRow);
        if (row == kAddRow)
            QCOMPARE(index.data(Qt::ForegroundRole).value<QBrush>().color(),
                     UIInfo::nsColor("hide_main_add_folder_button_color"));
        // Row 7 is one past the end. Both accessors must answer with nothing there, and
        // categoryAt() for a negative row too.
        QVERIFY(!m_dd->index(7).isValid());
        QVERIFY(!m_dd->categoryAt(7) && !m_dd->categoryAt(-1));
    }

    // The selected row takes its "c" image and the selected font; the add entry never does.
    void selectionGivesTheSelectedLook()
    {
        showTable();
        m_table->setCurrentIndex(m_dd->index(1));
        QCOMPARE(m_dd->selectedRow(), 1);
        QCOMPARE(m_dd->index(1).data(ImageNameRole).toString(), QStringLiteral("cDocuments"));
        QCOMPARE(m_dd->index(1).data(ThemeFontRole).toString(), QStringLiteral("hide_main_category_select_title_font"));
        // Moving from row 1 to row 4 must change both: "cDocuments" goes back to "Documents" and
        // "Folder" becomes "cFolder".
        m_table->setCurrentIndex(m_dd->index(4));
        QCOMPARE(m_dd->index(1).data(ImageNameRole).toString(), QStringLiteral("Documents"));
        QCOMPARE(m_dd->index(4).data(ImageNameRole).toString(), QStringLiteral("cFolder"));
        // Set on the model directly, because the table itself does not move its selection to the
        // add entry.
        m_dd->setSelectedRow(kAddRow);
        QCOMPARE(m_dd->index(kAddRow).data(ImageNameRole).toString(), QStringLiteral("Add-folder"));
    }

    // A click on a row reports it; a click on the add entry adds a label and moves neither the
    // selection nor the keyboard; the arrow keys never land on the add entry.
    void clicksAndKeys()
    {
        showTable();
        // visualRect() gives viewport coordinates, so the click has to go to the viewport and not
        // to the table.
        const auto press = [this](int row) {
            QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, m_table->visualRect(m_dd->index(row)).center());
        };
        press(2);
        QCOMPARE(m_clicks, QList<int>{2});
        QCOMPARE(m_table->currentIndex().row(), 2);

        press(kAddRow);
        QCOMPARE(m_adds, QList<int>{kAddRow});
        QCOMPARE(m_clicks, QList<int>{2});
        QCOMPARE(m_table->currentIndex().row(), 2);
        QCOMPARE(m_table->selectionModel()->selectedRows().front().row(), 2);

        press(2); // the current row again: shown again
        QCOMPARE(m_clicks, (QList<int>{2, 2}));

        // A right press opens a menu on its row and chooses nothing.
        QTest::mouseClick(m_table->viewport(), Qt::RightButton, {}, m_table->visualRect(m_dd->index(4)).center());
        QCOMPARE(m_clicks, (QList<int>{2, 2}));
        QCOMPARE(m_table->currentIndex().row(), 2);
        QCOMPARE(m_dd->selectedRow(), 2);

        m_clicks.clear();
        // Neither this jump to row 5 nor the blocked Down key reports a click. Up, End and Home
        // then go to rows 4, 5 and 0, which gives the expected list {4, 5, 0}.
        m_table->setCurrentIndex(m_dd->index(5));
        QTest::keyClick(m_table.get(), Qt::Key_Down);
        QCOMPARE(m_table->currentIndex().row(), 5);
        QTest::keyClick(m_table.get(), Qt::Key_Up);
        QCOMPARE(m_table->currentIndex().row(), 4);
        QTest::keyClick(m_table.get(), Qt::Key_End);
        QCOMPARE(m_table->currentIndex().row(), 5);
        QTest::keyClick(m_table.get(), Qt::Key_Home);
        QCOMPARE(m_table->currentIndex().row(), 0);
        QCOMPARE(m_clicks, (QList<int>{4, 5, 0}));
        // Still the one add from the mouse press: the keys have not triggered another.
        QVERIFY(m_adds.size() == 1);
        QVERIFY(!m_dd->shouldSelectRow(99));
    }

    // A reload of the same rows changes them in place: the selection and a rename in progress
    // stay. A reload with other rows starts the list afresh.
    void reloadOfTheSameRowsKeepsSelectionAndRename()
    {
        showTable();
        m_table->setCurrentIndex(m_dd->index(4));
        m_table->edit(m_dd->index(4));
        auto* field = m_table->findChild<EditTextField*>();
        QVERIFY(field);
        // Typing replaces the old title: "Trav" here and "el" after the reload end as "Travel",
        // with nothing left of "Trips".
        QTest::keyClicks(field, QStringLiteral("Trav"));

        // A second call to loaded() makes new objects with the same ids and titles, so rows cannot
        // be recognised as the same by their pointers.
        DetailCategoryDD::Categories fresh = loaded();
        fresh[1]->detailInfos.append(nullptr); // "Documents" now holds items
        QSignalSpy resets(m_dd.get(), &QAbstractItemModel::modelReset);
        m_dd->categories = fresh;
        m_dd->filterCategory(QString());
        QCOMPARE(resets.size(), 0);
        // The row must hand out the new object although no reset took place. Otherwise it would
        // keep showing the old item list.
        QCOMPARE(m_dd->categoryAt(1), fresh[1]);
        // The same pointer means the editor was never closed, so the typed text is still in it.
        QCOMPARE(m_table->findChild<EditTextField*>(), field);
        QCOMPARE(m_dd->selectedRow(), 4);
        QTest::keyClicks(field, QStringLiteral("el"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(m_edits, (QList<std::pair<int, QString>>{{4, QStringLiteral("Travel")}}));

        m_table->edit(m_dd->index(4));
        field = m_table->findChild<EditTextField*>();
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("Half"));
        // Inserted in front of the add entry, which moves from row 6 to row 7. The set of rows now
        // differs, so this reload resets the model.
        fresh.insert(6, entry(6, QStringLiteral("New Label"), true, QStringLiteral("Folder")));
        m_dd->setFilterCategories(fresh);
        QCOMPARE(resets.size(), 1);
        // Lets whatever the reset has posted run first, so that a late rename would be seen by the
        // next check.
        QCoreApplication::processEvents();
        QCOMPARE(m_edits.size(), 1); // abandoned, not renamed to "Half"
        QCOMPARE(m_dd->rowCount(), 8);
        QCOMPARE(m_dd->rowOfLabel(6), 6);
        // As an argument, -1 is the id of the add entry; as a result, in the next line, it means
        // that no row has the id.
        QCOMPARE(m_dd->rowOfLabel(-1), 7);
        QCOMPARE(m_dd->rowOfLabel(42), -1);
    }

    void newTitlesAndRenames()
    {
        QCOMPARE(m_dd->uniqueTitle("New Label"), QStringLiteral("New Label"));
        // Added without filtering again: uniqueTitle() has to see these entries even though they
        // are not shown as rows.
        m_dd->categories.append(entry(7, "New Label", true, "Folder"));
        m_dd->categories.append(entry(8, "New Label 2", true, "Folder"));
        // "New Label" and "New Label 2" are both taken, so the next free number is 3. Numbering
        // starts at 2, as "Trips 2" shows.
        QCOMPARE(m_dd->uniqueTitle("New Label"), QStringLiteral("New Label 3"));
        QCOMPARE(m_dd->uniqueTitle("Trips"), QStringLiteral("Trips 2"));

        // An allowed rename gives no reason, which becomes "-" here so that both outcomes compare
        // as plain strings.
        const auto refusal = [this](qsizetype id, const char* title) {
            return m_dd->renameRefusal(id, QString::fromUtf8(title)).value_or(QStringLiteral("-"));
        };
        QCOMPARE(refusal(4, "Travel"), QStringLiteral("-"));
        QCOMPARE(refusal(4, "Trips"), QStringLiteral("-")); // its own title
        QCOMPARE(refusal(4, "Fail"), QStringLiteral("Label name exists"));
        // A title of blanks counts as empty, just like one without characters.
        QCOMPARE(refusal(4, "  "), QStringLiteral("Label name empty"));
        QCOMPARE(refusal(4, ""), QStringLiteral("Label name empty"));
        QCOMPARE(refusal(4, "Media"), QStringLiteral("Label name reserved"));
        // The stored title of the add entry is reserved even though its row shows a different
        // text.
        QCOMPARE(refusal(4, "AddBtnLabel"), QStringLiteral("Label name reserved"));
    }

private:
    void showTable()
    {
        m_table = std::make_unique<LeftCategoryTableView>();
        // The table is the parent, so the cell goes away with it in cleanup().
        auto* cell = new CategoryCellView(m_table.get());
        m_dd->install(m_table.get(), cell);
        m_table->resize(220, 300);
        m_table->show();
        // Key presses and the rename editor need keyboard focus, which a window has once it is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(m_table.get()));
    }

    std::unique_ptr<DetailCategoryDD> m_dd;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<LeftCategoryTableView> m_table;
    QList<int> m_clicks;
    QList<int> m_adds;
    QList<std::pair<int, QString>> m_edits;
};

QTEST_MAIN(DetailCategoryDDTest)
#include "DetailCategoryDDTest.moc"
