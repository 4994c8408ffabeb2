/*
 * Checks the item list model, a two-level tree of entries in which folders hold their files, that
 * can be searched, sorted and read through roles. Most tests build entries with ItemListFixture,
 * pass them to a fresh model through show() and compare ids, names or role values. show() keeps
 * the order the model needs: setCategories() hands over the entries, filterDetails() turns them
 * into rows and sortData() orders those rows. The entries are shared pointers, so a test can
 * change one and expect its row to answer with the new state.
 */
#include "ItemListFixture.h"
#include "OffscreenTest.h"

#include "DataSource/WatchDetailCategoryDD.h"
#include "View/DetailDetailCellView.h"
#include "View/ListRole.h"
#include "View/OutlineView.h"

#include "Model/HideTableRowInfo.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QtTest>

using Zovo::DetailInfo;
using Entries = QList<std::shared_ptr<DetailInfo>>;

namespace {

// The fixture builds the entries with this password and ItemEntry::fromList() is given the same
// one, so both sides agree on it.
const QString kPassword = QStringLiteral("list test");

std::shared_ptr<DetailInfo> file(qint64 id, const QString& path, bool hidden = true)
{
    return ItemListFixture::file(id, path, hidden, kPassword);
}

// The ids of the shown top-level entries, in order.
QList<qint64> shownIds(const WatchDetailCategoryDD& model)
{
    // Reads the model's filtered list directly, without indexes. A folder appears with the id -1.
    QList<qint64> ids;
    for (const auto& info : model.filterCategories())
        ids << info->id;
    return ids;
}

QStringList shownNames(const WatchDetailCategoryDD& model)
{
    QStringList names;
    // Goes through rowCount() and index() as a view would. A row without a name adds an empty
    // string, so the list stays as long as the row count.
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data(WatchDetailCategoryDD::ShownNameRole).toString();
    return names;
}

// In the model's own search and sort; a test of rows or search keeps the library's order.
void show(WatchDetailCategoryDD& model, const Entries& list)
{
    // Filtering and sorting reuse what the model already holds, so a test sets keyword, sort key
    // and direction before calling show(). Filtering must come before sorting, as there are no
    // rows until the first filter.
    model.setCategories(ItemEntry::fromList(list, kPassword));
    model.filterDetails(model.keyword());
    model.sortData(model.sortDirection(), model.sortBy());
}

} // namespace

class WatchDetailCategoryDDTest : public QObject {
    Q_OBJECT

private slots:
    void modelStaysConsistentAndKeepsExpandedFolders()
    {
        WatchDetailCategoryDD model;
        // Listens to the model's signals and checks indexes, parents and row counts on each
        // change, failing the test on a mismatch. Steps below that have no comparison of their own
        // are therefore still checked.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        OutlineView view;
        view.setModel(&model);
        QCOMPARE(model.rowCount(), 0);

        const Entries list{file(3, QStringLiteral("/home/u/b.txt")), file(1, QStringLiteral("/home/u/a.txt"), false),
                           ItemListFixture::folder(QStringLiteral("/home/u/Trip"),
                                                   {{7, QStringLiteral("x.jpg")}, {8, QStringLiteral("sub/y.jpg")}},
                                                   true, kPassword)};
        model.setCategories(ItemEntry::fromList(list, kPassword));
        QCOMPARE(model.rowCount(), 0); // nothing shown before the first filter
        model.filterDetails(QString());
        model.sortData(WatchDetailCategoryDD::kAscending, WatchDetailCategoryDD::kDateAdded);
        // Sorting by date added follows the ids, which puts the folder with its -1 first.
        QCOMPARE(shownIds(model), (QList<qint64>{-1, 1, 3}));

        const QModelIndex folder = model.index(0, 0);
        QCOMPARE(model.rowCount(folder), 2);
        QCOMPARE(model.parent(model.index(1, 0, folder)), folder);
        // Expanded while in row 0. The descending sort moves the folder to row 2, and the view
        // keeps it open only if the model carries its persistent indexes along.
        view.expand(folder);
        model.sortData(WatchDetailCategoryDD::kDescending, WatchDetailCategoryDD::kDateAdded);
        QCOMPARE(shownIds(model), (QList<qint64>{3, 1, -1}));
        QVERIFY(view.isExpanded(model.index(2, 0)));
        // The search ignores case, so "t" matches "Trip" as well as the two .txt names, and the
        // descending order stays.
        model.filterDetails(QStringLiteral("t"));
        QCOMPARE(shownNames(model), (QStringList{QStringLiteral("b.txt"), QStringLiteral("a.txt"),
                                                 QStringLiteral("Trip")}));
        // "b" leaves b.txt alone and takes the expanded folder away; the empty search brings the
        // rows back. The sort that follows restores the order 3, 1, -1 that the checks below count
        // on.
        model.filterDetails(QStringLiteral("b"));
        model.filterDetails(QString());
        model.sortData(model.sortDirection(), model.sortBy());

        model.setAllChecks(1);
        QCOMPARE(model.index(0, 0).data(CheckStateRole).toInt(), 1);
        // Row 1 holds id 1, which is also list.at(1), so the change must show in the shared entry
        // itself and not in a copy kept by the model.
        QVERIFY(model.setData(model.index(1, 0), 0, CheckStateRole));
        QCOMPARE(list.at(1)->check, 0);
        QVERIFY(!model.setData(model.index(0, 0, model.index(2, 0)), 1, CheckStateRole)); // a child has no box
        // Takes raw pointers; the list above keeps the entries alive. Marking a folder also
        // disables the files under it, while the other top-level rows stay enabled.
        model.setProcessing({list.at(2).get()});
        QVERIFY(!(model.index(0, 0, model.index(2, 0)).flags() & Qt::ItemIsEnabled));
        QVERIFY(model.index(0, 0).flags() & Qt::ItemIsEnabled);
        // Clearing the model with a view attached and a folder still marked as processing must
        // leave no rows behind.
        show(model, {});
        QCOMPARE(model.rowCount(), 0);
    }

    void searchKeepsTopLevelEntriesWhoseNameHoldsTheText_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("names");
        const QString cafe = QStringLiteral("caf\u00e9 menu.txt");
        const QStringList all{QStringLiteral("Report.pdf"), QStringLiteral("notes"), cafe, QString(),
                              QStringLiteral("Photos")};
        // The empty name belongs to the entry whose path cannot be read: it shows when there is no
        // search and matches none of the others.
        QTest::newRow("empty shows all") << QString() << all;
        QTest::newRow("other letter case") << QStringLiteral("rEPORT") << QStringList{all[0]};
        // The keyword is not trimmed: a single blank is searched for like any other text, and just
        // one name contains one.
        QTest::newRow("a blank") << QStringLiteral(" ") << QStringList{cafe};
        // The keyword spells the letter as e plus a combining accent, the file name as one
        // composed character. They match only when both are brought to the same form.
        QTest::newRow("decomposed text") << QStringLiteral("cafe\u0301") << QStringList{cafe};
        // A match on a file inside a folder does not bring the folder into view.
        QTest::newRow("only a child holds it") << QStringLiteral("beach") << QStringList();
        QTest::newRow("folder name") << QStringLiteral("PHOTO") << QStringList{all[4]};
        QTest::newRow("nothing") << QStringLiteral("zz") << QStringList();
    }

    void searchKeepsTopLevelEntriesWhoseNameHoldsTheText()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, names);
        auto unreadable = file(9, QStringLiteral("/x"));
        // Replaces the encrypted path with text that cannot be decrypted, which leaves the entry
        // without a name.
        unreadable->encryptOrigianPath = QStringLiteral("not sealed");
        // The second path ends in a slash, yet its name must come out as "notes".
        const Entries list{file(1, QStringLiteral("/d/Report.pdf")), file(2, QStringLiteral("/d/notes/")),
                           file(3, QStringLiteral("/d/caf\u00e9 menu.txt")), unreadable,
                           ItemListFixture::folder(QStringLiteral("/d/Photos"), {{5, QStringLiteral("beach.jpg")}},
                                                   true, kPassword)};
        WatchDetailCategoryDD model;
        model.setKeyword(keyword);
        // An empty key matches no sort order, so the rows stay in the order of the list below.
        model.setSortBy(QString());
        show(model, list);
        QCOMPARE(shownNames(model), names);
        QCOMPARE(model.keyword(), keyword);
        // Applies to the rows where the folder is listed last. Its file stays beneath it even
        // when, as with "PHOTO", the file's own name does not match.
        if (!names.isEmpty() && names.back() == QStringLiteral("Photos"))
            QCOMPARE(model.rowCount(model.index(int(names.size()) - 1, 0)), 1); // with its files
    }

    void sortOrders_data()
    {
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QList<qint64>>("ids");
        const QString up = WatchDetailCategoryDD::kAscending;
        const QString down = WatchDetailCategoryDD::kDescending;
        // Library order: 5 b, 1 A, 2 a, 4 a (same name as 2), folder Z; 1, 2 and the folder hidden.
        QTest::newRow("date added up") << WatchDetailCategoryDD::kDateAdded << up << QList<qint64>{-1, 1, 2, 4, 5};
        QTest::newRow("date added down") << WatchDetailCategoryDD::kDateAdded << down << QList<qint64>{5, 4, 2, 1, -1};
        // Capitals sort before small letters: A (1), Z (the folder), a (2), a (4), b (5). The two
        // equal names stay in library order.
        QTest::newRow("name up, equal names keep their order") << WatchDetailCategoryDD::kName << up
                                                               << QList<qint64>{1, -1, 2, 4, 5};
        // Descending is the ascending result read backwards, so the equal names swap too and 4
        // comes before 2.
        QTest::newRow("name down, exactly reversed") << WatchDetailCategoryDD::kName << down
                                                     << QList<qint64>{5, 4, 2, -1, 1};
        // The paths compared are /f/Z, /p/a, /p/b, /q/A and /r/a.
        QTest::newRow("path up, a folder by its path") << WatchDetailCategoryDD::kPath << up
                                                       << QList<qint64>{-1, 2, 5, 1, 4};
        QTest::newRow("path down") << WatchDetailCategoryDD::kPath << down << QList<qint64>{4, 1, 5, 2, -1};
        // Hidden entries come first and each group is sorted by name: A, Z, a hidden, then a, b
        // shown.
        QTest::newRow("visibility up") << WatchDetailCategoryDD::kVisibility << up << QList<qint64>{1, -1, 2, 4, 5};
        // The direction reverses the names within each group but not the groups, giving a, Z, A
        // and then b, a.
        QTest::newRow("visibility down, hidden still first") << WatchDetailCategoryDD::kVisibility << down
                                                              << QList<qint64>{2, -1, 1, 5, 4};
        QTest::newRow("unknown key keeps the order") << QStringLiteral("name") << up << QList<qint64>{5, 1, 2, 4, -1};
        // The direction is compared exactly. The lower-case word is not kAscending, so the result
        // equals that of descending.
        QTest::newRow("direction other than Ascending") << WatchDetailCategoryDD::kDateAdded
                                                        << QStringLiteral("ascending") << QList<qint64>{5, 4, 2, 1, -1};
    }

    void sortOrders()
    {
        QFETCH(QString, sortBy);
        QFETCH(QString, direction);
        QFETCH(QList<qint64>, ids);
        const Entries list{file(5, QStringLiteral("/p/b"), false), file(1, QStringLiteral("/q/A")),
                           file(2, QStringLiteral("/p/a")), file(4, QStringLiteral("/r/a"), false),
                           ItemListFixture::folder(QStringLiteral("/f/Z"), {{10, QStringLiteral("z")}}, true,
                                                   kPassword)};
        WatchDetailCategoryDD model;
        model.setSortBy(sortBy);
        model.setSortDirection(direction);
        show(model, list);
        QCOMPARE(shownIds(model), ids);
        // Key and direction are kept as given, even when the model does not know them.
        QCOMPARE(model.sortBy(), sortBy);
        QCOMPARE(model.sortDirection(), direction);
    }

    void namesCompareByCodePointInComposedForm()
    {
        // U+1D400 is above U+FFFF: in UTF-16 its surrogates would sort before U+FF21.
        const Entries list{file(1, QStringLiteral("/\U0001D400")), file(2, QStringLiteral("/\uFF21")),
                           file(3, QStringLiteral("/e\u0301")), file(4, QStringLiteral("/\u00e9")),
                           file(5, QStringLiteral("/a")), file(6, QStringLiteral("/Z"))};
        WatchDetailCategoryDD model;
        // The direction is left at the model's default, which has to be ascending for the first
        // expectation to hold.
        model.setSortBy(WatchDetailCategoryDD::kName);
        show(model, list);
        // By code point: Z (U+005A), a (U+0061), the two accented e's (U+00E9 once composed),
        // U+FF21, U+1D400. Entries 3 and 4 are equal after composition and keep their order.
        QCOMPARE(shownIds(model), (QList<qint64>{6, 5, 3, 4, 2, 1}));
        model.sortData(WatchDetailCategoryDD::kDescending, WatchDetailCategoryDD::kName);
        // The exact reverse, with the equal pair 3 and 4 swapped as well.
        QCOMPARE(shownIds(model), (QList<qint64>{1, 2, 4, 3, 5, 6}));
    }

    void longNamesAreShortened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        const QString ascii30 = QStringLiteral("abcdefghijklmnopqrst0123456789");
        // 20 letters and 10 digits make 30 UTF-16 units, the longest name that is left alone.
        QTest::newRow("30 units whole") << ascii30 << ascii30;
        // The first 20 units, then ".1..", then the last ten characters. Of the digits just the 0
        // is lost, as the added X takes a place in the tail.
        QTest::newRow("31 units cut") << ascii30 + QLatin1Char('X')
                                      << QStringLiteral("abcdefghijklmnopqrst.1..123456789X");
        // The emoji takes units 20 and 21, so a cut after 20 would leave half of it. The head
        // therefore stops after the 19 a's; the tail keeps 10 of the 11 b's.
        QTest::newRow("a pair across the cut is left out")
            << QString(19, QLatin1Char('a')) + QStringLiteral("\U0001F600") + QString(11, QLatin1Char('b'))
            << QString(19, QLatin1Char('a')) + QStringLiteral(".1..") + QString(10, QLatin1Char('b'));
        // Here the cut would fall between the e and its accent. The letter goes too, so that it is
        // not shown stripped of its accent.
        QTest::newRow("an accent across the cut is left out")
            << QString(19, QLatin1Char('a')) + QStringLiteral("e\u0301") + QString(11, QLatin1Char('b'))
            << QString(19, QLatin1Char('a')) + QStringLiteral(".1..") + QString(10, QLatin1Char('b'));
        // Ten faces are 20 units. Counting the tail in units would keep five of them; counting
        // characters keeps ten.
        const QString faces = QStringLiteral("\U0001F600").repeated(10);
        QTest::newRow("the last ten characters, pairs counted once")
            << QString(21, QLatin1Char('a')) + faces << QString(20, QLatin1Char('a')) + QStringLiteral(".1..") + faces;
    }

    void longNamesAreShortened()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(ItemEntry::shortened(name), shown);

        WatchDetailCategoryDD model;
        show(model, {file(1, QStringLiteral("/home/") + name)});
        const QModelIndex row = model.index(0, 0);
        QCOMPARE(row.data(Qt::DisplayRole).toString(), shown);
        // The tooltip and the accessible text carry the full name, so shortening affects only what
        // is painted.
        QCOMPARE(row.data(Qt::ToolTipRole).toString(), name);
        QCOMPARE(row.data(Qt::AccessibleTextRole).toString(), name);
    }

    void rowsShowTheirEntry()
    {
        auto unreadable = file(4, QStringLiteral("/x"), false);
        unreadable->encryptOrigianPath = QStringLiteral("not sealed");
        auto shownFolder = ItemListFixture::folder(QStringLiteral("/home/u/Old"), {{20, QStringLiteral("o.txt")}},
                                                   false, kPassword);
        const Entries list{file(1, QStringLiteral("/home/u/report.pdf")), file(2, QStringLiteral("/home/u/a.txt"), false),
                           unreadable,
                           ItemListFixture::folder(QStringLiteral("/home/u/Trip"),
                                                   {{10, QStringLiteral("x.png")}, {11, QStringLiteral("y.txt")}}, true,
                                                   kPassword),
                           shownFolder};
        WatchDetailCategoryDD model;
        // Keeps the rows in library order, so rows 0 to 4 below correspond to positions 0 to 4 of
        // the list.
        model.setSortBy(QString());
        show(model, list);
        const QModelIndex hidden = model.index(0, 0);
        const QModelIndex shown = model.index(1, 0);
        const QModelIndex broken = model.index(2, 0);
        const QModelIndex folder = model.index(3, 0);
        const QModelIndex child = model.index(1, 0, folder);
        const QModelIndex restoredFolder = model.index(4, 0);

        // Top-level rows: check box and switch; the reveal button only while back in place.
        QCOMPARE(hidden.data(CheckStateRole).toInt(), 0);
        QCOMPARE(hidden.data(SwitchStateRole).toInt(), 1);
        QVERIFY(!hidden.data(RevealPathRole).isValid());
        // The standard role mirrors the switch, not the check box: the box reads 0 here while this
        // role reads Checked.
        QCOMPARE(hidden.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(hidden.data(Qt::AccessibleDescriptionRole).toString(),
                 ItemRowDelegate::switchAccessibleName(1, QStringLiteral("report.pdf")));
        QCOMPARE(shown.data(SwitchStateRole).toInt(), 0);
        QCOMPARE(shown.data(RevealPathRole).toString(), QStringLiteral("/home/u/a.txt"));
        QCOMPARE(shown.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // A file supplies an icon and no image name; a folder, checked further down, supplies an
        // image name.
        QVERIFY(!hidden.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!hidden.data(ImageNameRole).isValid());

        // An unreadable path: no name, a reveal button that reveals nothing.
        QCOMPARE(broken.data(Qt::DisplayRole).toString(), QString());
        QVERIFY(!broken.data(WatchDetailCategoryDD::ShownPathRole).isValid());
        QCOMPARE(broken.data(RevealPathRole).toString(), QString());

        // A folder: its name and image, revealing its root; its files without box or switch.
        QCOMPARE(folder.data(Qt::DisplayRole).toString(), QStringLiteral("Trip"));
        QCOMPARE(folder.data(ImageNameRole).toString(), QStringLiteral("NSFolder"));
        QCOMPARE(folder.data(SwitchStateRole).toInt(), 1);
        QCOMPARE(restoredFolder.data(SwitchStateRole).toInt(), 0);
        QCOMPARE(restoredFolder.data(RevealPathRole).toString(), QStringLiteral("/home/u/Old"));
        QCOMPARE(child.data(Qt::DisplayRole).toString(), QStringLiteral("y.txt"));
        QVERIFY(!child.data(CheckStateRole).isValid());
        QVERIFY(!child.data(SwitchStateRole).isValid());
        QVERIFY(!child.data(RevealPathRole).isValid());

        // States are read live from the rows the engine flips.
        folder.data(WatchDetailCategoryDD::EntryRole).value<std::shared_ptr<DetailInfo>>()->children.at(1)->hideInfo->setState(false);
        // Of the folder's two files y.txt is now shown and x.png still hidden. The mixed state
        // reads -1 on the switch and partially checked on the standard role.
        QCOMPARE(folder.data(SwitchStateRole).toInt(), -1);
        QCOMPARE(folder.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
        // A file inside a folder gets its reveal path once it is back in place, though it never
        // has a switch of its own here.
        QCOMPARE(child.data(RevealPathRole).toString(), QStringLiteral("/home/u/Trip/y.txt"));
        list.at(0)->hideInfo->setState(false);
        // The index taken before the change is still good, because flipping a state neither resets
        // nor reorders the model.
        QCOMPARE(hidden.data(RevealPathRole).toString(), QStringLiteral("/home/u/report.pdf"));

        DetailDetailCellView delegate;
        // A default option refers to no view, so the height of 44 cannot come from one.
        QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), child).height(), 44);
    }

    void clickCallsTheOwnersCallback()
    {
        WatchDetailCategoryDD model;
        auto folder = ItemListFixture::folder(QStringLiteral("/t"), {{3, QStringLiteral("c")}}, true, kPassword);
        show(model, {folder});
        model.clickEvent(model.index(0, 0)); // no callback set: nothing
        QList<std::shared_ptr<DetailInfo>> clicked;
        model.categoryClickEvent = [&clicked](const std::shared_ptr<DetailInfo>& info) { clicked << info; };
        model.clickEvent(model.index(0, 0, model.index(0, 0)));
        model.clickEvent(model.index(0, 0));
        // Compares pointers: the callback must receive the very entries that were put in, the file
        // for the child row and the folder for its own row.
        QCOMPARE(clicked, (QList<std::shared_ptr<DetailInfo>>{folder->children.front(), folder}));
    }
};

QTEST_MAIN(WatchDetailCategoryDDTest)
#include "WatchDetailCategoryDDTest.moc"
