/*
 * Checks the tray's item list, a model that presents the rows of another model in a reduced style.
 * Items, keyword and order are given to the inner model from source(), and the results are read
 * through the outer one, so the tests also cover how changes pass from one to the other. Name
 * shortening is tested apart from this, on plain strings.
 */
#include "ItemListFixture.h"
#include "OffscreenTest.h"

#include "DataSource/StatusDetailCateogryDD.h"
#include "DataSource/WatchDetailCategoryDD.h"
#include "View/ListRole.h"
#include "View/OutlineView.h"
#include "View/StatusCellView.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using Zovo::DetailInfo;

namespace {

// Used both to make the items and to read them into entries, so the two must agree.
const QString kPassword = QStringLiteral("tray list test");

} // namespace

class StatusDetailCateogryDDTest : public QObject {
    Q_OBJECT

private slots:
    // The limit is 12 UTF-16 units: a longer name keeps at most its first 12, and then gets three
    // dots.
    void shortened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");

        QTest::newRow("empty") << "" << "";
        QTest::newRow("12 units, whole") << "abcdefgh.txt" << "abcdefgh.txt";
        QTest::newRow("13 units") << "abcdefghi.txt" << "abcdefghi.tx...";
        // The 12th unit starts a character above U+FFFF: the whole character goes.
        QTest::newRow("surrogate pair at the cut")
            << QString::fromUtf8("abcdefghijk😀.txt") << QString::fromUtf8("abcdefghijk...");
        // Ten letters and a pair of two units make exactly 12, so the character stays and only
        // ".txt" is cut.
        QTest::newRow("surrogate pair just inside")
            << QString::fromUtf8("abcdefghij😀.txt") << QString::fromUtf8("abcdefghij😀...");
    }

    void shortened()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(StatusDetailCateogryDD::shortened(name), shown);
    }

    // The item list's rows without check boxes and with short names; the rest as the item list
    // gives it, through the same tree, search and order.
    void rowsAreTheItemListsRestyled()
    {
        StatusDetailCateogryDD model;
        // Checks the model's structure and signals at each change from here on, so it is attached
        // while the model is still empty.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        OutlineView view;
        // The view doesn't take ownership of a delegate; its parent, the view, deletes it.
        view.setItemDelegate(new StatusCellView(&view));
        view.setModel(&model);

        const QString longName = QStringLiteral("Quarterly report 2024.pdf");
        const QList<std::shared_ptr<DetailInfo>> list{
            ItemListFixture::file(1, QStringLiteral("/home/u/") + longName, true, kPassword),
            ItemListFixture::file(2, QStringLiteral("/home/u/a.txt"), false, kPassword),
            ItemListFixture::folder(QStringLiteral("/home/u/Trip"), {{5, QStringLiteral("x.jpg")}}, true, kPassword)};
        WatchDetailCategoryDD* source = model.source();
        source->setCategories(ItemEntry::fromList(list, kPassword));
        // An empty filter lets all three items through.
        source->filterDetails(QString());
        source->sortData(WatchDetailCategoryDD::kAscending, WatchDetailCategoryDD::kName);
        QCOMPARE(model.rowCount(), 3);

        // Ascending order gives "Quarterly report", "Trip", "a.txt": capitals sort before small
        // letters, so the folder is row 1 and a.txt row 2.
        const QModelIndex report = model.index(0, 0);
        QCOMPARE(report.data().toString(), QStringLiteral("Quarterly re..."));
        // The full name stays available in the tooltip and to screen readers when the visible text
        // is cut.
        QCOMPARE(report.data(Qt::ToolTipRole).toString(), longName);
        QCOMPARE(report.data(Qt::AccessibleTextRole).toString(), longName);
        // Invalid rather than unchecked: an unchecked value would still mean that there is a box.
        QVERIFY(!report.data(::CheckStateRole).isValid());
        QCOMPARE(report.data(SwitchStateRole).toInt(), 1);
        QVERIFY(!report.data(RevealPathRole).isValid()); // hidden: nothing to reveal
        QCOMPARE(model.entry(report)->info->id, 1);

        const QModelIndex shown = model.index(2, 0);
        QCOMPARE(shown.data().toString(), QStringLiteral("a.txt"));
        QCOMPARE(shown.data(SwitchStateRole).toInt(), 0);
        QCOMPARE(shown.data(RevealPathRole).toString(), QStringLiteral("/home/u/a.txt"));

        const QModelIndex folder = model.index(1, 0);
        QCOMPARE(folder.data().toString(), QStringLiteral("Trip"));
        QCOMPARE(folder.data(ImageNameRole).toString(), QStringLiteral("NSFolder"));
        QCOMPARE(folder.data(SwitchStateRole).toInt(), 1);
        // A file of a folder switches only with its folder.
        const QModelIndex child = model.index(0, 0, folder);
        QCOMPARE(child.data().toString(), QStringLiteral("x.jpg"));
        QVERIFY(!child.data(SwitchStateRole).isValid());
        // Compares pointers: the child's entry must refer to the very entry its folder row gives.
        QCOMPARE(model.entry(child)->parent, model.entry(folder));

        // Case is ignored: "TRIP" keeps the folder "Trip", and the other two rows go.
        source->setKeyword(QStringLiteral("TRIP"));
        source->filterDetails(source->keyword());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Trip"));
    }
};

QTEST_MAIN(StatusDetailCateogryDDTest)
#include "StatusDetailCateogryDDTest.moc"
