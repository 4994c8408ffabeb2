/*
 * Builds the sidebar list in three passes: the labels are fetched and sorted by id, each gets an
 * entry in a hash keyed by title, and the list is then read back from the hash in label order. The
 * table is only asked whether listed rows exist under a title.
 */
#include "Service/CategoryService.h"

#include "Model/HideTable.h"
#include "Service/HideService.h"
#include "Service/SharedValue.h"

#include <QHash>

#include <algorithm>

namespace Zovo {

namespace {

SharedValue<QString>& defaultImage()
{
    static SharedValue<QString> image(QStringLiteral("Folder"));
    return image;
}

bool hasListedRows(HideTable& table, const QString& title)
{
    if (title == CategoryService::allFileName())
        return table.hasListedRows();
    // Filed under the title's digest, keyed as the list's titles are decrypted.
    const std::optional<QString> digest = table.labelDigest(title, HideService::password());
    // Without a digest the title counts as having no rows.
    return digest && table.hasListedRowsFiledUnder(*digest);
}

} // namespace

QString CategoryService::defaultLabelImage()
{
    return defaultImage().get();
}

void CategoryService::setDefaultLabelImage(const QString& image)
{
    defaultImage().set(image);
}

const QString& CategoryService::allFileName()
{
    return CategoryInfo::label().at(0);
}

QList<std::shared_ptr<CategoryInfo>> CategoryService::getCatgory(HideTable& table, const QString& password)
{
    Q_UNUSED(password);
    // Its presence in an entry tells that the title has rows; its fields carry no row's data.
    const auto marker = std::make_shared<DetailInfo>(-1, -1, nullptr, 0, QImage(), QString(), false, QString(),
                                                     QString(), false, false, QList<std::shared_ptr<DetailInfo>>());

    QList<std::shared_ptr<LabelInfo>> labels = HideService::getLabel();
    // Stable, so that labels with equal ids keep the order of the label list.
    std::stable_sort(
        labels.begin(), labels.end(),
        [](const std::shared_ptr<LabelInfo>& a, const std::shared_ptr<LabelInfo>& b) { return a->id < b->id; });

    const QString fallbackImage = defaultLabelImage();
    QHash<QString, std::shared_ptr<CategoryInfo>> byTitle;
    for (const auto& label : labels) {
        // A built-in title doubles as the name of its image.
        const QString image = CategoryInfo::label().contains(label->title) ? label->title : fallbackImage;
        QList<std::shared_ptr<DetailInfo>> details;
        if (hasListedRows(table, label->title))
            details.append(marker);
        // insert() replaces an earlier entry of the same title.
        byTitle.insert(label->title, std::make_shared<CategoryInfo>(details, image, label));
    }

    const auto addLabel = std::make_shared<LabelInfo>(-1, QStringLiteral("AddBtnLabel"), false);
    byTitle.insert(
        addLabel->title,
        std::make_shared<CategoryInfo>(QList<std::shared_ptr<DetailInfo>>(), QStringLiteral("add"), addLabel));
    // Appended after the sort, as its id of -1 could otherwise move it to the front.
    labels.append(addLabel);

    QList<std::shared_ptr<CategoryInfo>> categories;
    categories.reserve(labels.size());
    for (const auto& label : labels)
        categories.append(byTitle.value(label->title));
    return categories;
}

} // namespace Zovo
