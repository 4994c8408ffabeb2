#include "Controller/RootViewController.h"

#include "ui_RootViewController.h"

#include "AppDelegate.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/RootTabViewController.h"
#include "Controller/RootWindowViewController.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/NamedImage.h"
#include "Utils/NotificationService.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "View/CategoryCellView.h"
#include "View/InvisibleScroller.h"
#include "View/UnlockBtnCell.h"

#include "Model/HideTable.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

using Zovo::HideService;
using Zovo::PasscodeService;

namespace {

constexpr int kUnlockBtnPadding = 44;

std::shared_ptr<Zovo::HideTable> openTable()
{
    const QString support = SupportFolder::path();
    const QString library = HideService::handleURLToString(QUrl::fromLocalFile(support + QStringLiteral("/.Zovo")));
    return Zovo::HideTable::main(QUrl::fromLocalFile(support), library);
}

void fill(QWidget* widget, const char* colorKey)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, UIInfo::nsColor(QString::fromLatin1(colorKey)));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

RootViewController::RootViewController(QWidget* parent)
    : SuperViewController(parent), m_ui(std::make_unique<Ui::RootViewController>()), m_hideTable(openTable())
{
    m_ui->setupUi(this);
    m_ui->leftCategoryTableView->setVerticalScrollBar(new InvisibleScroller);
    m_ui->leftCategoryTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cells = new CategoryCellView(m_ui->leftCategoryTableView);
    cells->rowView.tableSelectColor = UIInfo::nsColor(QStringLiteral("hide_main_left_tableview_color"));
    m_ui->leftCategoryTableView->setItemDelegate(cells);
    new UnlockBtnCell(m_ui->unlockBtn);
    m_ui->unlockBtn->setIcon(NamedImage::icon(QStringLiteral("Status")));
    QSizePolicy keepRoom = m_ui->progressIndicator->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_ui->progressIndicator->setSizePolicy(keepRoom);
    m_ui->progressIndicator->hide();
    m_ui->refusalLabel->hide();

    m_refusalTimer = new QTimer(this);
    m_refusalTimer->setSingleShot(true);
    m_refusalTimer->setInterval(NotificationService::kRemovalDelayMs);
    connect(m_refusalTimer, &QTimer::timeout, this, &RootViewController::hideRefusal);

    BusyCount* busy = BusyCount::instance();
    connect(busy, &BusyCount::busyChanged, this, [this](bool isBusy) {
        updateProgress();
        if (isBusy)
            return;
        hideRefusal();
        if (m_releaseWhenIdle && !isVisible())
            releaseView();
    });
    connect(busy, &BusyCount::refused, this, &RootViewController::showRefusal);
    connect(m_ui->unlockBtn, &QAbstractButton::clicked, this, &RootViewController::unlockAction);
    connect(m_ui->searchField, &QLineEdit::textChanged, this, &RootViewController::searchAction);
}

RootViewController::~RootViewController() = default;

bool RootViewController::isHide()
{
    return BusyCount::isBusy();
}

QLineEdit* RootViewController::searchField() const
{
    return m_ui->searchField;
}

UnlockBtn* RootViewController::unlockBtn() const
{
    return m_ui->unlockBtn;
}

LeftCategoryTableView* RootViewController::leftCategoryTableView() const
{
    return m_ui->leftCategoryTableView;
}

QWidget* RootViewController::bottomLeftView() const
{
    return m_ui->bottomLeftView;
}

RootTabViewController* RootViewController::tabViewController() const
{
    return m_ui->rootTabViewController;
}

QProgressBar* RootViewController::progressIndicator() const
{
    return m_ui->progressIndicator;
}

bool RootViewController::isProgressShown() const
{
    return !m_ui->progressIndicator->isHidden();
}

QString RootViewController::refusalNote() const
{
    return m_ui->refusalLabel->isHidden() ? QString() : m_ui->refusalLabel->text();
}

void RootViewController::viewDidLoad()
{
    SuperViewController::viewDidLoad();
    setView();
}

void RootViewController::viewWillAppear()
{
    // A showing while the last one still waits to be counted out keeps that count.
    m_releaseWhenIdle = false;
    if (!m_counted) {
        PasscodeService::openStatus();
        m_counted = true;
    }
    if (AppDelegate* app = AppDelegate::shared())
        app->enableMenuItem(true);
    if (PasswordAuthenticationWindowController* unlock = PasswordAuthenticationWindowController::window())
        unlock->closeWindow();

    if (HideService::checkIsLabel()) {
        reloadData(true);
        return;
    }
    // The label list is encrypted with the data password: a key derivation, off the UI thread.
    EngineBridge::run(
        this, [password = HideService::password()] { HideService::createLabelPlist(password); },
        [this] { reloadData(true); });
}

void RootViewController::viewWillDisappear()
{
    SupportFolder::removeScratch();
    if (!m_counted)
        return;
    if (BusyCount::isBusy()) {
        m_releaseWhenIdle = true;
        return;
    }
    releaseView();
}

void RootViewController::releaseView()
{
    m_counted = false;
    m_releaseWhenIdle = false;
    PasscodeService::closeStatus();
}

void RootViewController::setView()
{
    fill(this, "hide_main_view_color");
    fill(m_ui->topView, "hide_main_view_color");
    fill(m_ui->bottomLeftView, "hide_main_bottom_left_view_color");
    setHorizontalLine(m_ui->horiLine, QStringLiteral("hide_main_horiline_board_color"));
    m_ui->vertLine->setFrameShape(QFrame::NoFrame);
    m_ui->vertLine->setFixedWidth(1);
    fill(m_ui->vertLine, "hide_main_horiline_board_color");
    setTableView(m_ui->leftCategoryTableView, QStringLiteral("hide_main_left_table_gradual"));
    setSearchTitle(m_ui->searchField);

    const QString title = SettingInfo::valueOf(QStringLiteral("Tolvex"));
    m_ui->unlockBtn->setCornerRadius(5.0);
    UIUtil::setBtnAttribute(m_ui->unlockBtn, title, UIInfo::nsMyUI(QStringLiteral("hide_main_unlock_btn_font")),
                            false);
    m_ui->unlockBtn->setFixedWidth(m_ui->unlockBtn->fontMetrics().horizontalAdvance(title) + kUnlockBtnPadding);
    const QString lock = SettingInfo::valueOf(QStringLiteral("Lock Tolvex"));
    m_ui->unlockBtn->setAccessibleName(lock);
    m_ui->unlockBtn->setToolTip(lock);

    const QString working = SettingInfo::valueOf(QStringLiteral("Working"));
    m_ui->progressIndicator->setAccessibleName(working);
    m_ui->progressIndicator->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: %1; }"
                       "QProgressBar::chunk { border-radius: 3px; background: %2; }")
            .arg(UIUtil::styleSheetColor(UIInfo::nsColor(QStringLiteral("hide_main_horiline_board_color"))),
                 UIUtil::styleSheetColor(UIInfo::nsColor(QStringLiteral("hide_set_btn_board_color")))));
    m_ui->refusalLabel->setText(working);
    UIUtil::setTextAttribute(m_ui->refusalLabel, UIInfo::nsMyUI(QStringLiteral("hide_set_search_font")),
                             Qt::AlignRight);
    m_ui->refusalLabel->setAccessibleDescription(working);
}

void RootViewController::resetView()
{
    setView();
    m_ui->leftCategoryTableView->viewport()->update();
}

void RootViewController::reloadData(bool isClickEvent)
{
    // The category pane loads its list and shows the current category's page here.
    Q_UNUSED(isClickEvent)
}

void RootViewController::unlockAction()
{
    if (BusyCount::isBusy()) {
        BusyCount::refuse();
        NotificationService::showNotification(QStringLiteral("Show"), SettingInfo::valueOf(QStringLiteral("Working")),
                                              QString());
        return;
    }
    if (RootWindowViewController* controller = RootWindowViewController::window())
        controller->closeWindow();
    PasswordAuthenticationWindowController::openWindow();
}

void RootViewController::searchAction()
{
    QWidget* page = m_ui->rootTabViewController->widget(RootTabViewController::kItemPage);
    if (!page || page->metaObject()->indexOfMethod("searchAction(QLineEdit*)") < 0)
        return;
    QMetaObject::invokeMethod(page, "searchAction", Q_ARG(QLineEdit*, m_ui->searchField));
}

std::shared_ptr<void> RootViewController::showLoading()
{
    ++m_loads;
    updateProgress();
    return std::shared_ptr<void>(nullptr, [self = QPointer<RootViewController>(this)](void*) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        if (QThread::currentThread() == app->thread()) {
            if (self)
                self->loadEnded();
            return;
        }
        QMetaObject::invokeMethod(
            app,
            [self] {
                if (self)
                    self->loadEnded();
            },
            Qt::QueuedConnection);
    });
}

void RootViewController::loadEnded()
{
    --m_loads;
    updateProgress();
}

SuperViewController* RootViewController::shownPage() const
{
    return m_ui->rootTabViewController->selectedPage();
}

void RootViewController::updateProgress()
{
    m_ui->progressIndicator->setVisible(BusyCount::isBusy() || m_loads > 0);
}

void RootViewController::showRefusal()
{
    m_ui->refusalLabel->show();
    m_refusalTimer->start();
}

void RootViewController::hideRefusal()
{
    m_refusalTimer->stop();
    m_ui->refusalLabel->hide();
}
