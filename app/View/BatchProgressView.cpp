/*
 * Shows a running batch as a line of text and a bar. follow() connects to the batch and draws
 * once; after that each progress signal goes through refreshSoon(), whose single-shot timer merges
 * bursts into one refresh(). The batch's finished signal lets go of it and hides the view.
 */
#include "View/BatchProgressView.h"

#include "Utils/HideBatch.h"
#include "Utils/SettingInfo.h"
#include "Utils/UIInfo.h"
#include "Utils/UIUtil.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

BatchProgressView::BatchProgressView(QWidget* parent)
    : QWidget(parent), m_refresh(new QTimer(this)), m_label(new QLabel(this)), m_bar(new QProgressBar(this))
{
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(kRefreshMs);
    connect(m_refresh, &QTimer::timeout, this, &BatchProgressView::refresh);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    // A long name is cut, never widening the page.
    m_label->setMinimumWidth(1);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_bar->setRange(0, kSteps);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    UIUtil::setProgressStyle(m_bar);
    UIUtil::setTextAttribute(m_label, UIInfo::nsMyUI(QStringLiteral("hide_set_search_font")), Qt::AlignCenter);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    hide();
}

void BatchProgressView::follow(HideBatch* batch)
{
    // Without this, the end of the previous batch would hide the view while the new one runs.
    if (m_batch)
        disconnect(m_batch, nullptr, this, nullptr);
    m_batch = batch;
    // A batch that has already finished cannot be relied on to signal its end again, so following
    // it could leave the view showing.
    if (!batch || batch->isFinished()) {
        m_batch = nullptr;
        hide();
        return;
    }
    connect(batch, &HideBatch::progressChanged, this, &BatchProgressView::refreshSoon);
    connect(batch, &HideBatch::finished, this, [this] {
        m_batch = nullptr;
        m_refresh->stop();
        hide();
    });
    // Drawn before it is shown, so the text of an earlier batch never appears.
    refresh();
    show();
}

QString BatchProgressView::text() const
{
    return m_label->text();
}

int BatchProgressView::value() const
{
    return m_bar->value();
}

void BatchProgressView::refreshSoon()
{
    // A running timer is not restarted, or steady signals would keep postponing the redraw.
    // Signals at 0, 10 and 40 ms give one redraw at about 50 ms.
    if (!m_refresh->isActive())
        m_refresh->start();
}

void BatchProgressView::refresh()
{
    // The timer can still fire after follow() has let go of the batch.
    if (!m_batch)
        return;
    const QString line = SettingInfo::valueOf(QStringLiteral("Batch Progress"))
                             // In one step, so a "%2" in a name stays as it is.
                             .arg(m_batch->currentName(), QString::number(m_batch->finishedCount()),
                                  QString::number(m_batch->total()));
    m_label->setText(line);
    // Scales the fraction to kSteps and cuts the rest: 0.5 gives 500, 0.9996 gives 999.
    m_bar->setValue(int(m_batch->fraction() * kSteps));
    m_bar->setAccessibleName(line);
}
