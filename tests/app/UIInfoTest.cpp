/*
 * Checks how theme table entries become colours, fonts and gradients, first with a small fixture
 * table and then with the table the program ships. The table is shared state inside UIInfo:
 * initTestCase replaces it once for the lookup tests, and the last test puts the shipped one back.
 * That test must therefore stay last, or the tests after it would look for fixture keys in the
 * shipped table.
 */
#include "OffscreenTest.h"
#include "TestFiles.h"

#include "Utils/UIInfo.h"

#include <QFontDatabase>
#include <QtTest>

namespace {

MyUI defaults()
{
    return MyUI{};
}

} // namespace

class UIInfoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UIInfo::setTable(UIInfo::tableFrom(TestFiles::readFile(QStringLiteral(TOLVEX_FIXTURES_DIR "/ThemeTable.plist")))); }

    void colorKey()
    {
        QCOMPARE(UIInfo::nsColor(QStringLiteral("red_color")), QColor(255, 0, 0, 255));
        // Only red differs from a default entry, so the other colour parts and the font fields
        // must stay untouched by a colour key.
        MyUI expected = defaults();
        expected.red = 255;
        QCOMPARE(UIInfo::nsMyUI(QStringLiteral("red_color")), expected); // name stays "Arial"
    }

    void fontKey()
    {
        const MyUI bare = UIInfo::nsMyUI(QStringLiteral("bare_font"));
        QCOMPARE(bare.name, QStringLiteral("Times-Roman"));
        QCOMPARE(bare.size, 12.0);
        // Colour parts run from 0 to 255 but alpha from 0 to 1, so the 128 expected here stands
        // for an alpha of about one half. Comparing rgba() looks at eight bits per part and leaves
        // finer rounding out.
        QCOMPARE(bare.weight, 12);
        // A font entry carries its colour too.
        QCOMPARE(UIInfo::nsColor(QStringLiteral("bare_font")).rgba(), qRgba(10, 20, 30, 128));

        const MyUI named = UIInfo::nsMyUI(QStringLiteral("named_font"));
        QCOMPARE(named.name, QStringLiteral("DejaVu Sans"));
        QCOMPARE(named.size, 14.5);
        QCOMPARE(named.weight, 5);
        QCOMPARE(named.alpha, 1.0);
        // A field of the wrong kind counts as absent.
        QCOMPARE(UIInfo::nsMyUI(QStringLiteral("text_size_font")).size, 12.0);
    }

    void buttonColourOnlyForButtonKeys()
    {
        // This key names both a button and a colour, so the entry fills the ordinary and the
        // button components side by side.
        const MyUI both = UIInfo::nsMyUI(QStringLiteral("add_button_color"));
        // The extra parentheses keep the macro from splitting the braces at their commas. Arrays
        // compare exactly, with no tolerance for rounding.
        QCOMPARE((std::array{both.red, both.green, both.blue, both.alpha}), (std::array{1.0, 2.0, 3.0, 1.0}));
        QCOMPARE((std::array{both.bred, both.bgreen, both.bblue, both.balpha}), (std::array{40.0, 50.0, 60.0, 0.8}));

        // "btn" in a key does not make it a button key: its button components stay zero.
        const MyUI btnFont = UIInfo::nsMyUI(QStringLiteral("hide_set_btn_font"));
        QCOMPARE(btnFont.bred, 0.0);
        QCOMPARE(btnFont.balpha, 0.0);
    }

    void gradient()
    {
        const QList<QColor> colors = UIInfo::nsGradualColor(QStringLiteral("list_gradual"));
        // The stops keep their order and their own alpha: opaque white first, then blue that is
        // fully transparent.
        QCOMPARE(colors, (QList<QColor>{QColor(255, 255, 255, 255), QColor(0, 0, 255, 0)}));
        // A gradient of the wrong kind and a key that is no gradient both give an empty list, not
        // a default colour.
        QVERIFY(UIInfo::nsGradualColor(QStringLiteral("text_gradual")).isEmpty());
        QVERIFY(UIInfo::nsGradualColor(QStringLiteral("red_color")).isEmpty());
    }

    void entryOutsideEveryGroupAndMissingKeyAreAllDefault()
    {
        // An entry whose key belongs to no group is treated like a missing one. The default colour
        // is opaque black, not an invalid QColor.
        QCOMPARE(UIInfo::nsMyUI(QStringLiteral("plain_entry")), defaults());
        QCOMPARE(UIInfo::nsMyUI(QStringLiteral("no_such_key_color")), defaults());
        QCOMPARE(UIInfo::nsColor(QStringLiteral("no_such_key_color")), QColor(Qt::black));
    }

    void shippedTableHoldsEveryKey()
    {
        // Without a table of its own, UIInfo goes back to the shipped one.
        UIInfo::setTable(std::nullopt);
        // hide_set_password_textfield_font stands here and among the fonts, because a font entry
        // carries a colour as well.
        const QStringList colorKeys = {
            "hide_set_view_color", "hide_set_text_color", "hide_set_entertextfield_bg_color",
            "hide_set_btn_board_color", "hide_set_password_textfield_font", "hide_main_view_color",
            "hide_main_bottom_left_view_color", "hide_main_horiline_board_color", "hide_main_unlock_btn_board_color",
            "hide_search_board_color", "hide_main_add_folder_button_color", "hide_main_left_tableview_color",
            "hide_main_tableview_edit_color", "hide_main_bottom_left_selected_border_color",
            "hide_main_sortby_btn_board_bg_color", "hide_main_conver_btn_board_bg_color",
            "hide_main_selectall_bg_color", "hide_main_add_btn_bg_color", "hide_pop_main_bg_color",
            "hide_pop_main_add_bg_color",
        };
        const QStringList fontKeys = {
            "hide_set_password_title_font", "hide_set_password_tip_text_font", "hide_set_password_textfield_font",
            "hide_set_btn_font", "hide_hint_font", "hide_main_unlock_btn_font", "hide_set_search_font",
            "hide_main_category_select_title_font", "hide_main_category_unselect_title_font",
            "hide_main_sortby_textfiled_font", "hide_main_sortby_itemarray_font", "hide_main_convert_btn_font",
            "hide_main_selectAll_btn_unselect_font", "hide_main_right_outline_textfiled_font",
            "hide_main_content_view_title_font", "hide_main_content_view_path_font",
            "hide_main_content_view_tableview_title_font", "hide_main_content_view_tableview_desc_font",
            "hide_main_add_textfield_font", "hide_main_add_btn_font", "hide_status_unlock_btn_font",
            "hide_pop_main_outline_textfiled_font",
        };
        const QStringList gradientKeys = {
            "hide_main_left_table_gradual", "hide_main_right_outline_gradual", "hide_pop_main_outline_gradual",
        };

        const UIInfo::Table& table = UIInfo::AllUIs();
        // Faults are collected instead of stopping at the first, so that one run names every entry
        // to be mended.
        QStringList faults;
        for (const QString& key : colorKeys + fontKeys + gradientKeys) {
            if (!table.contains(key))
                faults.append(key + QStringLiteral(": missing"));
        }
        for (const QString& key : fontKeys) {
            // A missing key gives a default entry here and is not skipped, so it may be reported a
            // second time.
            const MyUI ui = table.value(key);
            // Asks for the fonts installed where the test runs, so the result depends on that
            // machine as well as on the table.
            if (!QFontDatabase::hasFamily(ui.name))
                faults.append(key + QStringLiteral(": no font named ") + ui.name);
            if (ui.size < 9)
                faults.append(key + QStringLiteral(": smaller than 9 points"));
        }
        // A gradient always spans three stops.
        for (const QString& key : gradientKeys) {
            if (table.value(key).gradual.size() != 3)
                faults.append(key + QStringLiteral(": not three colours"));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(UIInfoTest)
#include "UIInfoTest.moc"
