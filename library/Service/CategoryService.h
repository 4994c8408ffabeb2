#pragma once

#include "Model/CategoryInfo.h"
#include "Platform/Export.h"

#include <QList>
#include <QString>

#include <memory>

namespace Zovo {

class HideTable;

// The sidebar's category list. Used only through its static members.
// Thread-safety: safe from any thread; the default image is a SharedValue and the table takes its
// own lock.
class ZOVO_EXPORT CategoryService {
public:
    CategoryService() = delete;

    // Image name of every label that is not a built-in category ("Folder").
    static QString defaultLabelImage();
    static void setDefaultLabelImage(const QString& image);
    // The category that holds every item: "All Files".
    static const QString& allFileName();

    // One entry per label of the label list in ascending id order, then the add entry ("add",
    // id -1, "AddBtnLabel"). An entry's detailInfos is empty when no listed item is filed
    // under its title, else one marker entry shared by the whole list. Labels sharing a title
    // share the entry of the last of them. The password is not used: the labels are decrypted,
    // and their rows found, with HideService::password(); without it the add entry comes alone.
    static QList<std::shared_ptr<CategoryInfo>> getCatgory(HideTable& table, const QString& password);
};

} // namespace Zovo
