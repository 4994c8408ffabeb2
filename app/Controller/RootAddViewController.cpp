/*
 * Takes files and folders by drop or through a chooser and starts one batch that hides them in the
 * current category. Both routes meet in handleURL, always in a later turn of the event loop. It
 * refuses while other work runs, asks for the lock screen when there is no data password, and
 * otherwise starts the batch, whose end comes back to batchFinished. Table and category must be
 * set before any items arrive, because handleURL reads them directly.
 */
#include "Controller/RootAddViewController.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Service/HideService.h"
#include "Utils/BusyCount.h"
#include "Utils/ListProblem.h"
#include "Utils/NamedImage.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"
#include "View/BatchProgressView.h"
#include "View/DestinationView.h"
#include "View/FileChooser.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using Zovo::HideService;

namespace {

constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 40;
constexpr int kPictureSize = 96;

} // namespace

RootAddViewController::RootAddViewController(QWidget* parent) : SuperViewController(parent)
{
    setObjectName(QStringLiteral("RootAddViewController"));
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(24, 24, 24, 24);

    // The whole page takes drops; picture, tip and button sit inside the drop area.
    destinationView = new DestinationView(this);
    pageLayout->addWidget(destinationView);
    auto* layout = new QVBoxLayout(destinationView);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    // Together with the stretch added last, this keeps the contents vertically centred.
    layout->addStretch(1);

    destinationImageView = new QLabel(destinationView);
    destinationImageView->setAlignment(Qt::AlignCenter);
    destinationImageView->setPixmap(NamedImage::pixmap(QStringLiteral("Drop"), QSize(kPictureSize, kPictureSize)));
    layout->addWidget(destinationImageView);

    tipLabel = new QLabel(destinationView);
    tipLabel->setAlignment(Qt::AlignCenter);
    tipLabel->setWordWrap(true);
    // Plain text keeps translated strings from being read as markup.
    tipLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(tipLabel);

    addBtn = new QPushButton(destinationView);
    addBtn->setFixedSize(kButtonWidth, kButtonHeight);
    addBtn->setCursor(Qt::PointingHandCursor);
    layout->addWidget(addBtn, 0, Qt::AlignHCenter);
    connect(addBtn, &QPushButton::clicked, this, &RootAddViewController::addAction);

    progressView = new BatchProgressView(destinationView);
    progressView->setMaximumWidth(420);
    layout->addWidget(progressView, 0, Qt::AlignHCenter);
    progressView->setMinimumWidth(320);
    layout->addStretch(1);

    // Without this a child widget does not paint its palette's window colour, and the white set
    // below would not show.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);
}

RootAddViewController::~RootAddViewController()
{
    // The drop area must not call a delegate that is being destroyed.
    destinationView->setDelegate(nullptr);
}

void RootAddViewController::viewDidLoad()
{
    // Deliberately not the base's: the window reruns this page's set-up on a language change.
    setView();
}

void RootAddViewController::viewWillAppear()
{
    // The drop area is set up at each showing, which also sets the file and folder choices that
    // addAction reads.
    SuperViewController::viewWillAppear();
    setDestination();
}

void RootAddViewController::setView()
{
    const QString add = SettingInfo::valueOf(QStringLiteral("Add"));
    const MyUI buttonFont = UIInfo::nsMyUI(QStringLiteral("hide_main_add_btn_font"));
    UIUtil::setBtnAttribute(addBtn, add, buttonFont, false);
    const QColor fill = UIInfo::nsColor(QStringLiteral("hide_main_add_btn_bg_color"));
    // The first arg call fills %1 and both uses of %2, the next fills %3, and the last fills %4
    // and %5, so the order of the calls matters. The radius is half the button height, 40 / 2 = 20
    // px, which makes the ends round. The pressed and focus colours are darker shades of the fill.
    addBtn->setStyleSheet(QStringLiteral("QPushButton { color: %1; background-color: %2; border: 1px solid %2; "
                                         "border-radius: %3px; }"
                                         "QPushButton:pressed { background-color: %4; }"
                                         "QPushButton:focus { border: 2px solid %5; }")
                              .arg(UIUtil::styleSheetColor(UIUtil::colorOf(buttonFont)), UIUtil::styleSheetColor(fill))
                              .arg(kButtonHeight / 2)
                              .arg(UIUtil::styleSheetColor(fill.darker(115)), UIUtil::styleSheetColor(fill.darker(160))));
    addBtn->setAccessibleName(add);

    tipLabel->setText(SettingInfo::valueOf(QStringLiteral("Drag and drop here")) + QLatin1Char('\n') +
                      SettingInfo::valueOf(QStringLiteral("Or click Add to upload files/folder")));
    UIUtil::setTextAttribute(tipLabel, UIInfo::nsMyUI(QStringLiteral("hide_main_add_textfield_font")), Qt::AlignCenter);
    destinationImageView->setAccessibleName(SettingInfo::valueOf(QStringLiteral("Drag and drop here")));
    destinationView->setAccessibleName(SettingInfo::valueOf(QStringLiteral("Add file or folder")));
}

void RootAddViewController::setDestination()
{
    destinationView->setCanCHooseFolder(true);
    destinationView->setCanChooseFile(true);
    destinationView->setDelegate(this);
    destinationView->registerForDraggedTypes(DestinationView::acceptableTypes());
}

void RootAddViewController::processURL(const QList<QUrl>& urls)
{
    // The drop handler returns before any work or dialog starts. With the page as context, the
    // call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this, urls] { handleURL(urls); });
}

void RootAddViewController::addAction()
{
    // The pointer clears itself when the closed chooser is deleted, so one chooser at a time is
    // open and a later click makes a new one.
    if (m_chooser)
        return;
    auto* chooser = new FileChooser(window(), destinationView->canChooseFile(), destinationView->canCHooseFolder());
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setWindowModality(Qt::WindowModal);
    m_chooser = chooser;
    connect(chooser, &QDialog::finished, this, [this, chooser](int result) {
        // Copied out here because the chooser deletes itself after closing, before the queued call
        // needs the list.
        const QList<QUrl> chosen = chooser->chosenUrls();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            QTimer::singleShot(0, this, [this, chosen] { handleURL(chosen); });
    });
    chooser->open();
}

FileChooser* RootAddViewController::chooser() const
{
    return m_chooser;
}

void RootAddViewController::handleURL(const QList<QUrl>& urls)
{
    if (BusyCount::refuseIfBusy() || ListProblem::refuse(m_hideTable))
        return;
    // Built before the password check, so a list that yields no items ends quietly without asking
    // for the lock screen.
    QList<HideBatch::Item> batch = HideBatch::hideItems(m_hideTable, urls, m_currentCateogry);
    if (batch.isEmpty())
        return;
    if (HideService::password().isEmpty()) {
        emit lockRequested();
        return;
    }
    // Taken now, since the page may be given another category while the batch runs; the result
    // must name the label the items went into.
    const qsizetype labelId = m_currentCateogry->labelInfo->id;
    m_batch = HideBatch::start(this, std::move(batch), [this, labelId](const HideBatch::Report& report) {
        batchFinished(labelId, report);
    });
    progressView->follow(m_batch);
}

// The order is fixed: list, failure text, lock, then batchEnded. If two of three items are hidden,
// convert is emitted first and the failure dialog follows. If none is, the page does not ask for
// the list.
void RootAddViewController::batchFinished(qsizetype labelId, const HideBatch::Report& report)
{
    // What was hidden is shown first; what failed is told over it.
    if (report.succeeded > 0)
        emit convert(labelId);
    if (!report.ok())
        UIUtil::dialogAlert(QStringLiteral("Fail"), HideBatch::failureText(report));
    if (report.locked)
        emit lockRequested();
    emit batchEnded(report);
}
