// Renders a sample of the theme (styled labels, buttons, fields, the list gradients, every colour
// and every bundled image) into a PNG, to judge the look by eye. Not a test: run it by hand,
// e.g. scripts/session build/tests/ThemeSample sample.png
#include "Utils/SettingInfo.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"

#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Translates at the moment of the call. A widget keeps the text it was given, which lets
// languages() switch between labels.
QString tr(const char* key)
{
    return SettingInfo::valueOf(QString::fromUtf8(key));
}

// Changes only the Window colour of a copy of the palette. Without autoFillBackground a child
// widget would not paint that colour at all.
void fill(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The label has no parent yet; the layout it is added to hands it to the widget that owns the
// layout. The same holds for button().
QLabel* label(const QString& text, const char* fontKey, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* result = new QLabel(text);
    UIUtil::setTextAttribute(result, UIInfo::nsMyUI(QString::fromUtf8(fontKey)), alignment);
    return result;
}

QPushButton* button(const QString& title, const char* fontKey, const char* borderKey)
{
    auto* result = new QPushButton;
    UIUtil::setBtnAttribute(result, title, UIInfo::nsMyUI(QString::fromUtf8(fontKey)), false);
    // A null key means a button without a border, which then keeps the style it got above.
    if (borderKey) {
        const QColor border = UIInfo::nsColor(QString::fromUtf8(borderKey));
        // HexArgb keeps the transparency: a half-transparent red becomes "#80ff0000", which style
        // sheets read as alpha first. The plain name() would drop the alpha.
        result->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 4px; padding: 4px 14px; }")
                                  .arg(border.name(QColor::HexArgb)));
    }
    return result;
}

// Fills itself with the gradient stored under a key and writes that key along its bottom edge, so
// the picture tells which entry is shown. It also serves as a container: child widgets are painted
// after their parent and so appear on top of the gradient.
class GradientPanel : public QWidget {
public:
    explicit GradientPanel(QString key) : m_key(std::move(key)) { setMinimumSize(140, 160); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The gradient is looked up and built for the current size at every paint, so it follows a
        // resize.
        painter.fillRect(rect(), UIUtil::getLayer(rect(), UIInfo::nsGradualColor(m_key)));
        QFont caption = font();
        caption.setPointSize(7);
        painter.setFont(caption);
        painter.setPen(Qt::gray);
        // The keys have no spaces to break at, so wrapping inside a word keeps long ones within
        // the panel, four pixels from its edges.
        painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignBottom | Qt::TextWrapAnywhere, m_key);
    }

private:
    QString m_key;
};

QWidget* passcodeScreen()
{
    auto* box = new QWidget;
    fill(box, UIInfo::nsColor(QStringLiteral("hide_set_view_color")));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(label(tr("Please enter the password."), "hide_set_password_title_font", Qt::AlignHCenter));
    layout->addWidget(label(tr("Password hint"), "hide_set_password_tip_text_font", Qt::AlignHCenter));
    auto* field = new QLineEdit(QStringLiteral("secret"));
    field->setEchoMode(QLineEdit::Password);
    UIUtil::setTextAttribute(field, UIInfo::nsMyUI(QStringLiteral("hide_set_password_textfield_font")), Qt::AlignLeft);
    // The palette is copied after the styling call, so only Base changes and the other colours
    // stay as that call left them.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, UIInfo::nsColor(QStringLiteral("hide_set_entertextfield_bg_color")));
    field->setPalette(palette);
    layout->addWidget(field);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(tr("Confirm"), "hide_set_btn_font", "hide_set_btn_board_color"));
    buttons->addWidget(button(tr("Cancel"), "hide_set_btn_font", "hide_set_btn_board_color"));
    layout->addLayout(buttons);
    layout->addWidget(label(tr("Working"), "hide_hint_font"));
    return box;
}

QWidget* libraryWindow()
{
    auto* box = new QWidget;
    fill(box, UIInfo::nsColor(QStringLiteral("hide_main_view_color")));
    auto* layout = new QHBoxLayout(box);

    auto* left = new QVBoxLayout;
    auto* gradient = new GradientPanel(QStringLiteral("hide_main_left_table_gradual"));
    // Installing the layout on the panel makes the labels its children, which is what puts them
    // over the gradient.
    auto* categories = new QVBoxLayout(gradient);
    categories->addWidget(label(tr("All Files"), "hide_main_category_select_title_font"));
    categories->addWidget(label(tr("Documents"), "hide_main_category_unselect_title_font"));
    categories->addWidget(label(tr("Media"), "hide_main_category_unselect_title_font"));
    categories->addWidget(label(tr("Other"), "hide_main_category_unselect_title_font"));
    categories->addStretch();
    left->addWidget(gradient);
    left->addWidget(button(tr("Lock"), "hide_main_unlock_btn_font", "hide_main_unlock_btn_board_color"));
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* search = new QLineEdit;
    search->setPlaceholderText(tr("Search"));
    search->setFixedSize(160, 24);
    UIUtil::autoSizeTextField(search, tr("Search"), UIInfo::nsMyUI(QStringLiteral("hide_set_search_font")), Qt::AlignLeft);
    right->addWidget(search);
    auto* rows = new GradientPanel(QStringLiteral("hide_main_right_outline_gradual"));
    auto* rowLayout = new QVBoxLayout(rows);
    // The paths are only text to show; no file is opened.
    rowLayout->addWidget(label(QStringLiteral("/home/user/Documents/report.pdf"), "hide_main_right_outline_textfiled_font"));
    rowLayout->addWidget(label(QStringLiteral("/home/user/Pictures/cat.png"), "hide_main_right_outline_textfiled_font"));
    rowLayout->addStretch();
    right->addWidget(rows);
    auto* actions = new QHBoxLayout;
    // Passes no border key, so this button appears plain beside its two framed neighbours.
    actions->addWidget(button(tr("Select All"), "hide_main_selectAll_btn_unselect_font", nullptr));
    actions->addWidget(button(tr("Sort by"), "hide_main_sortby_textfiled_font", "hide_main_sortby_btn_board_bg_color"));
    actions->addWidget(button(tr("Convert"), "hide_main_convert_btn_font", "hide_main_conver_btn_board_bg_color"));
    right->addLayout(actions);
    layout->addLayout(right);

    auto* popover = new GradientPanel(QStringLiteral("hide_pop_main_outline_gradual"));
    auto* popLayout = new QVBoxLayout(popover);
    popLayout->addWidget(label(QStringLiteral("notes.txt"), "hide_pop_main_outline_textfiled_font"));
    popLayout->addWidget(button(tr("Unlock"), "hide_status_unlock_btn_font", nullptr));
    popLayout->addStretch();
    layout->addWidget(popover);
    return box;
}

// Shows the table entries with "color" in their key, each as a swatch beside its name. Font
// entries that carry a colour are left out unless their key says so too.
QWidget* colourSwatches()
{
    auto* box = new QGroupBox(QStringLiteral("Colours"));
    auto* grid = new QGridLayout(box);
    QStringList keys;
    for (auto it = UIInfo::AllUIs().constBegin(); it != UIInfo::AllUIs().constEnd(); ++it) {
        if (it.key().contains(QLatin1String("color")))
            keys.append(it.key());
    }
    // Sorting makes the position of a colour independent of the table's own order, so two pictures
    // can be compared.
    keys.sort();
    int index = 0;
    for (const QString& key : std::as_const(keys)) {
        auto* swatch = new QLabel;
        swatch->setFixedSize(22, 16);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #888;").arg(UIInfo::nsColor(key).name(QColor::HexArgb)));
        auto* name = new QLabel(key);
        QFont small = name->font();
        small.setPointSize(8);
        name->setFont(small);
        // Three pairs to a row, each pair taking two columns: index 4 goes to row 1, with the
        // swatch in column 2 and the name in column 3.
        grid->addWidget(swatch, index / 3, (index % 3) * 2);
        grid->addWidget(name, index / 3, (index % 3) * 2 + 1);
        ++index;
    }
    return box;
}

QWidget* images()
{
    auto* box = new QGroupBox(QStringLiteral("Images"));
    auto* grid = new QGridLayout(box);
    QStringList paths;
    // Takes the SVG files directly in the folder; subfolders are not entered.
    for (QDirIterator it(QStringLiteral(":/images"), {QStringLiteral("*.svg")}); it.hasNext();)
        paths.append(it.next());
    paths.sort();
    int index = 0;
    for (const QString& path : std::as_const(paths)) {
        auto* cell = new QVBoxLayout;
        auto* image = new QLabel;
        // Going through QIcon draws the SVG for the wanted size. An image that cannot be read
        // leaves an empty space above its name, which is how it shows up in the picture.
        image->setPixmap(QIcon(path).pixmap(32, 32));
        image->setAlignment(Qt::AlignCenter);
        auto* name = new QLabel(QFileInfo(path).completeBaseName());
        QFont small = name->font();
        small.setPointSize(7);
        name->setFont(small);
        name->setAlignment(Qt::AlignCenter);
        cell->addWidget(image);
        cell->addWidget(name);
        // Ten to a row: index 23 goes to row 2, column 3.
        grid->addLayout(cell, index / 10, index % 10);
        ++index;
    }
    return box;
}

QWidget* languages()
{
    auto* box = new QGroupBox(QStringLiteral("Languages"));
    auto* layout = new QGridLayout(box);
    int index = 0;
    for (const QString& code : SwitchLanguageUtil::languageCodes()) {
        // Must come before the lookups in the next statement, since tr() uses the language set at
        // that moment. Each label thus keeps its own language.
        SwitchLanguageUtil::setUserLanguage(code);
        layout->addWidget(label(code + QStringLiteral(": ") + tr("Cancel") + QStringLiteral(" / ") + tr("Working"),
                                "hide_set_password_tip_text_font"),
                          index / 2, index % 2);
        ++index;
    }
    // Restores the language main() chose, so that a panel built after this one does not come out
    // in the last language of the list.
    SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
    return box;
}

} // namespace

// Builds the panels, grabs the window once and leaves without entering the event loop. The exit
// code is 0 only if the picture was saved.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Keeps the language switches below out of the user's own settings.
    QTemporaryDir scratch;
    // Must stand before the first setUserLanguage, which stores its choice. The folder is deleted
    // when main() returns.
    Zovo::UserDefaults::useFile(scratch.filePath(QStringLiteral("defaults.ini")));
    SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
    // The suffix of the name decides the image format, so a name without a known suffix fails to
    // save and gives exit code 1.
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("theme-sample.png");

    // Declared after the application object, so it is destroyed first, as widgets must be.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Theme sample"));
    auto* layout = new QGridLayout(&window);
    layout->addWidget(passcodeScreen(), 0, 0);
    layout->addWidget(libraryWindow(), 0, 1);
    // Spans both columns, as the language lines are wide.
    layout->addWidget(languages(), 1, 0, 1, 2);
    layout->addWidget(colourSwatches(), 2, 0);
    layout->addWidget(images(), 2, 1);
    window.show();
    // Lets the pending show, layout and style events run, so that the widgets have their final
    // sizes when grabbed.
    app.processEvents();
    return window.grab().save(output) ? 0 : 1;
}
