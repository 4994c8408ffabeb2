#include "Utils/HideBatch.h"

#include "Model/CategoryInfo.h"
#include "Model/DetailInfo.h"
#include "Model/HideTable.h"
#include "Service/MessageKey.h"
#include "Service/TreeReport.h"
#include "Utils/AppLog.h"
#include "Utils/EngineBridge.h"
#include "Utils/ListProblem.h"
#include "Utils/SettingInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>

using Zovo::HideService;

namespace {

const QString kKindError = QStringLiteral("kind error");
const QString kUnreadable = QStringLiteral("cannot read item");
const QString kNoTable = QStringLiteral("get table fail");
// Names listed under one reason in a report; more would make the alert taller than a screen.
constexpr int kNamesPerReason = 5;

// Why an item can't start on the table: none, or a table that can't be used (its message).
// Checked when the item starts, as the table may have stopped working since the batch began.
std::optional<QString> refusalOf(const std::shared_ptr<Zovo::HideTable>& table)
{
    if (!table)
        return kNoTable;
    if (QString problem = ListProblem::messageOf(table.get()); !problem.isEmpty())
        return problem;
    return std::nullopt;
}

QString nameOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// Names listed under one reason, the first few of them.
QString namesLine(const QStringList& names)
{
    QString line = names.mid(0, kNamesPerReason).join(QStringLiteral(", "));
    if (names.size() > kNamesPerReason)
        line += QStringLiteral(", …");
    return line;
}

// A path below a folder, its middle cut when it would fill lines of its own (a tree too deep).
QString shownPath(const QString& path)
{
    constexpr qsizetype kLongest = 80;
    if (path.size() <= kLongest)
        return path;
    return path.left(kLongest / 2 - 1) + QStringLiteral("…") + path.right(kLongest / 2 - 1);
}

// What a folder's hide left where it was: the head, then each reason with the paths it concerns.
QString treeReportText(const Zovo::TreeReport::Report& report)
{
    QString text = SettingInfo::valueOf(report.head);
    QList<QString> reasons;
    QHash<QString, QStringList> paths;
    for (const Zovo::TreeReport::Entry& entry : report.entries) {
        const QString& reason = Zovo::TreeReport::key(entry.reason);
        if (!paths.contains(reason))
            reasons.append(reason);
        paths[reason].append(shownPath(entry.path));
    }
    for (const QString& reason : reasons)
        text += QStringLiteral("\n\n") + SettingInfo::valueOf(reason) + QLatin1Char('\n') + namesLine(paths[reason]);
    return text;
}

} // namespace

HideBatch::HideBatch(QList<Item> items, QObject* receiver, Done done)
    : QObject(QCoreApplication::instance()),
      m_total(int(items.size())),
      m_items(std::make_shared<const QList<Item>>(std::move(items))),
      m_receiver(receiver),
      m_done(std::move(done)),
      m_finished(m_total, false),
      m_partial(m_total, 0.0f)
{
    m_report.total = m_total;
}

HideBatch* HideBatch::start(QObject* receiver, QList<Item> items, Done done)
{
    // Owned by the application, not the screen: the batch must outlive a screen closed while
    // files are still moving, so the count stays raised until the engine has finished.
    auto* batch = new HideBatch(std::move(items), receiver, std::move(done));
    batch->m_token = BusyCount::raise();
    if (batch->m_total == 0)
        QMetaObject::invokeMethod(batch, &HideBatch::report, Qt::QueuedConnection);
    else
        batch->run();
    return batch;
}

void HideBatch::run()
{
    // Made here, on the UI thread, where the batch is watched; called from any thread.
    auto started = EngineBridge::onUiThread(this, [this](int index) { itemStarted(index); });
    auto progressed = EngineBridge::onUiThread(this, [this](int index, float value) { itemProgress(index, value); });
    auto finished = EngineBridge::onUiThread(
        this, [this](int index, bool ok, const QString& message, bool locked) { itemFinished(index, ok, message, locked); });
    EngineBridge::run(
        this,
        [items = m_items, started, progressed, finished] {
            for (int index = 0; index < items->size(); ++index) {
                // Read for each item: a lock may clear it while the batch runs.
                const QString password = HideService::password();
                if (password.isEmpty()) {
                    for (int left = index; left < items->size(); ++left)
                        finished(left, false, Zovo::MessageKey::passwordEmpty, true);
                    return;
                }
                started(index);
                const Item& item = items->at(index);
                item.start(
                    password, [progressed, index](float value) { progressed(index, value); },
                    [finished, index](bool ok, const QString& message) { finished(index, ok, message, false); });
            }
        },
        [] {});
}

void HideBatch::itemStarted(int index)
{
    m_currentName = m_items->at(index).name;
    emit progressChanged();
}

void HideBatch::itemProgress(int index, float fraction)
{
    if (m_finished[index])
        return;
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    m_partialSum += clamped - m_partial[index];
    m_partial[index] = clamped;
    emit progressChanged();
}

void HideBatch::itemFinished(int index, bool ok, const QString& message, bool locked)
{
    if (m_finished[index]) {
        qCWarning(lcTolvex) << "an operation finished twice; the second report was ignored";
        return;
    }
    m_finished[index] = true;
    m_partialSum -= m_partial[index];
    m_partial[index] = 0;
    ++m_finishedCount;
    if (ok)
        ++m_report.succeeded;
    // A folder hidden in part is told too: what stayed must not go unsaid.
    if (!ok || Zovo::TreeReport::read(message))
        m_report.failures.append({index, m_items->at(index).name, message});
    m_report.locked = m_report.locked || locked;
    emit progressChanged();
    if (m_finishedCount == m_total)
        report();
}

void HideBatch::report()
{
    if (std::exchange(m_reported, true))
        return;
    // Lowered first, so the report may start the next action or lock.
    m_token.release();
    if (m_receiver && m_done)
        m_done(m_report);
    emit finished();
    deleteLater();
}

double HideBatch::fraction() const
{
    if (m_total == 0)
        return 1.0;
    return std::clamp((m_finishedCount + m_partialSum) / m_total, 0.0, 1.0);
}

QString HideBatch::failureText(const Report& report)
{
    if (report.failures.isEmpty())
        return {};
    if (report.total == 1)
        return reasonText(report.failures.front().message);
    QString text = SettingInfo::valueOf(QStringLiteral("Batch Fail Count"))
                       .arg(report.failures.size())
                       .arg(report.total);
    // One paragraph per reason, in the order first met, with the names it concerns.
    QList<QString> reasons;
    QHash<QString, QStringList> names;
    for (const Failure& failure : report.failures) {
        if (!names.contains(failure.message))
            reasons.append(failure.message);
        names[failure.message].append(failure.name);
    }
    for (const QString& reason : reasons) {
        text += QStringLiteral("\n\n");
        const QString shown = reasonText(reason);
        // A folder's report names what stayed in it: the folder comes first.
        if (Zovo::TreeReport::read(reason)) {
            text += namesLine(names[reason]) + QLatin1Char('\n') + shown;
            continue;
        }
        if (!shown.isEmpty())
            text += shown + QLatin1Char('\n');
        text += namesLine(names[reason]);
    }
    return text;
}

HideBatch::Item HideBatch::hideItem(const std::shared_ptr<Zovo::HideTable>& table, const QUrl& url,
                                    const QString& labelName)
{
    const QString path = HideService::handleURLToString(url);
    Item item;
    item.name = nameOf(path.isEmpty() ? url.toString() : path);
    item.start = [table, url, path, labelName](const QString& password, const Progress& progress,
                                               const Finish& finish) {
        if (const std::optional<QString> refusal = refusalOf(table))
            return finish(false, *refusal);
        const QFileInfo info(path);
        // A link is hidden as the link itself, whatever it points to (or fails to).
        if (path.isEmpty() || !(info.isSymLink() || info.exists()))
            return finish(false, kUnreadable);
        if (!HideService::checkLabel(labelName, url))
            return finish(false, kKindError);
        const QString label = HideService::getLabel(labelName, url);
        if (info.isDir() && !info.isSymLink())
            HideService::hideNewFolder(table, url, QStringLiteral("Folder"), label, true, password, progress, finish);
        else
            HideService::hideNewFile(table, url, QString(), label, true, password, progress, finish);
    };
    return item;
}

QList<HideBatch::Item> HideBatch::hideItems(const std::shared_ptr<Zovo::HideTable>& table, const QList<QUrl>& urls,
                                           const std::shared_ptr<Zovo::CategoryInfo>& category)
{
    if (!category || !category->labelInfo)
        return {};
    return hideItems(table, urls, category->labelInfo->title);
}

QList<HideBatch::Item> HideBatch::hideItems(const std::shared_ptr<Zovo::HideTable>& table, const QList<QUrl>& urls,
                                           const QString& labelName)
{
    QList<Item> items;
    const QList<QUrl> kept = HideService::handleURL(urls);
    items.reserve(kept.size());
    for (const QUrl& url : kept)
        items.append(hideItem(table, url, labelName));
    return items;
}

HideBatch::Item HideBatch::changeStatusItem(const std::shared_ptr<Zovo::HideTable>& table,
                                            const std::shared_ptr<Zovo::DetailInfo>& entry, const QString& name)
{
    Item item;
    item.name = name;
    item.start = [table, entry](const QString& password, const Progress& progress, const Finish& finish) {
        if (const std::optional<QString> refusal = refusalOf(table))
            return finish(false, *refusal);
        if (entry && entry->isFolder)
            HideService::changeFolderStatus(table, entry, password, progress, finish);
        else
            HideService::changeFileStatus(table, entry ? entry->hideInfo : nullptr, password, progress, finish);
    };
    return item;
}

HideBatch::Item HideBatch::deleteLabelFilesItem(const std::shared_ptr<Zovo::HideTable>& table, const QString& label)
{
    Item item;
    item.name = label;
    item.start = [table, label](const QString& password, const Progress& progress, const Finish& finish) {
        if (const std::optional<QString> refusal = refusalOf(table))
            return finish(false, *refusal);
        HideService::deleteLabelFiles(label, table, password, progress, finish);
    };
    return item;
}

QString HideBatch::reasonText(const QString& message)
{
    // The label removal names the step that failed before the engine's own message.
    for (const QString& step : {Zovo::MessageKey::shownStep, Zovo::MessageKey::hiddenStep}) {
        if (message.startsWith(step) && !SettingInfo::AllSettings().contains(message))
            return message.size() > step.size() ? SettingInfo::valueOf(message.mid(step.size())) : QString();
    }
    if (const std::optional<Zovo::TreeReport::Report> report = Zovo::TreeReport::read(message))
        return treeReportText(*report);
    return message.isEmpty() ? QString() : SettingInfo::valueOf(message);
}
