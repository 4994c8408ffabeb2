#include "Controller/StatusView/PasswordTipViewController.h"

#include "ui_PasswordTipViewController.h"

#include "AppDelegate.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"

#include "Platform/UserDefaults.h"

#include <QFontMetricsF>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 240;
constexpr int kGap = 4;
constexpr int kHintLines = 2;

} // namespace

PasswordTipViewController::PasswordTipViewController(QWidget* parent)
    : QFrame(parent, Qt::Popup), m_ui(std::make_unique<Ui::PasswordTipViewController>())
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(kWidth);
    setObjectName(QStringLiteral("PasswordTipViewController"));
    setStyleSheet(QStringLiteral("#PasswordTipViewController { background: #ffffff; border: 1px solid %1; "
                                 "border-radius: 6px; }")
                      .arg(UIInfo::nsColor(QStringLiteral("hide_main_horiline_board_color")).name()));
}

PasswordTipViewController::~PasswordTipViewController() = default;

void PasswordTipViewController::viewWillAppear()
{
    // Only whether a hint was saved is read from the defaults; the hint shown is the one in
    // memory, which the change screen replaces without touching the defaults.
    if (!Zovo::UserDefaults::string(QStringLiteral(ZOVO_BUNDLE_ID "Hint")))
        return;
    m_ui->tipTextField->setText(SettingInfo::valueOf(QStringLiteral("Password Tip")));
    const QString hint = AppDelegate::globalHint().value_or(QString());
    m_ui->tipDescTextField->setText(hint);
    m_ui->tipDescTextField->setToolTip(hint);
    m_ui->tipDescTextField->setAccessibleDescription(hint);
    const MyUI font = UIInfo::nsMyUI(QStringLiteral("hide_hint_font"));
    // Fixed room, the title on one line and the hint on two, and each set smaller when its text
    // needs more; the tooltip holds the hint whole.
    const int line = int(std::ceil(QFontMetricsF(UIUtil::fontOf(font)).height()));
    m_ui->tipTextField->setFixedHeight(line);
    m_ui->tipDescTextField->setFixedHeight(kHintLines * line);
    adjustSize();
    for (QLabel* field : {m_ui->tipTextField, m_ui->tipDescTextField}) {
        // Measured as the line draws it: in the theme's font, wrapped where the line wraps.
        const auto drawn = [field, font](const QString& text, int pointSize) {
            const int flags = Qt::AlignCenter | (field->wordWrap() ? Qt::TextWordWrap : 0);
            const QRectF room(QPointF(), QSizeF(field->contentsRect().width(), QWIDGETSIZE_MAX));
            return QFontMetricsF(UIUtil::fontOf(font, pointSize)).boundingRect(room, flags, text).size();
        };
        UIUtil::autoSizeTextField(field, field->text(), font, Qt::AlignCenter, drawn);
    }
}

void PasswordTipViewController::showBelow(const QWidget* anchor)
{
    viewWillAppear();
    adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() / 2 - width() / 2, anchor->height() + kGap));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
    move(at);
    show();
}

QString PasswordTipViewController::title() const
{
    return m_ui->tipTextField->text();
}

QString PasswordTipViewController::hint() const
{
    return m_ui->tipDescTextField->text();
}
