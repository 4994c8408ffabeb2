/*
 * Answers the reveal button: the row's path goes through handleStringToString to
 * Workspace::selectFile, whose callback raises the alert on failure.
 */
#include "View/DetailDetailCellView.h"

#include "Utils/UIUtil.h"
#include "Utils/Workspace.h"
#include "View/ListRole.h"

#include "Service/HideService.h"

DetailDetailCellView::DetailDetailCellView(QObject* parent)
    : ItemRowDelegate(kRowHeight, QStringLiteral("hide_main_right_outline_textfiled_font"), parent)
{
}

void DetailDetailCellView::watchAction(const std::optional<QString>& path)
{
    if (!path)
        return;
    Workspace::selectFile(Zovo::HideService::handleStringToString(*path), [](bool shown) {
        if (!shown)
            UIUtil::dialogAppAlert(QStringLiteral("Open File Fail"));
    });
}

void DetailDetailCellView::revealClicked(const QModelIndex& index)
{
    // A row without this role yields an invalid QVariant, which reads as an empty string, so the
    // click does nothing.
    const QVariant path = index.data(RevealPathRole);
    if (!path.toString().isEmpty())
        watchAction(path.toString());
}
