// HideService's label list and category classification, kept apart from the transfer engine.
#include "Service/HideService.h"

#include "Service/FileCategory.h"
#include "Service/LabelList.h"

namespace Zovo {

// Passes each call with its arguments unchanged to LabelList or FileCategory and hands back the
// answer as it comes, so results and failures are decided there. No engine queue is taken on the
// way. Only the listing of labels adds something of its own, the engine's current password.
bool HideService::checkIsLabel()
{
    return LabelList::checkIsLabel();
}

Result HideService::createLabelPlist(const QString& password)
{
    return LabelList::createLabelPlist(password);
}

Result HideService::addLabel(const QString& label, const QString& password)
{
    return LabelList::addLabel(label, password);
}

Result HideService::updateLabel(const CategoryInfo& category, const QString& title, const QString& password)
{
    return LabelList::updateLabel(category, title, password);
}

// Needs no password, unlike adding or updating a label. Items filed under the label are taken off
// the list by deleteLabelFiles, which this does not call.
Result HideService::deleteLabel(const CategoryInfo& category)
{
    return LabelList::deleteLabel(category);
}

QList<std::shared_ptr<LabelInfo>> HideService::getLabel()
{
    // The password comes from EngineState, while createLabelPlist, addLabel and updateLabel use
    // the one their caller passes.
    return LabelList::getLabel(password());
}

// Hands on FileCategory's reference without a copy, so the list must outlive its callers' use of
// it.
const QStringList& HideService::banList()
{
    return FileCategory::banList();
}

const QStringList& HideService::DocumentList()
{
    return FileCategory::DocumentList();
}

const QStringList& HideService::MediaList()
{
    return FileCategory::MediaList();
}

bool HideService::checkWhetherTheFileWasInBanList(const QUrl& file)
{
    return FileCategory::checkWhetherTheFileWasInBanList(file);
}

bool HideService::checkLabel(const QString& labelName, const QUrl& file)
{
    return FileCategory::checkLabel(labelName, file);
}

QString HideService::getLabel(const QString& labelName, const QUrl& file)
{
    return FileCategory::getLabel(labelName, file);
}

CheckState HideService::getCheckStauts(const QList<std::shared_ptr<DetailInfo>>& detailModels)
{
    return FileCategory::getCheckStauts(detailModels);
}

} // namespace Zovo
