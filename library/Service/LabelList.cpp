/*
 * Keeps the labels by reading the whole stored dictionary, changing it in memory and writing it
 * all back; no copy is held between calls. A caller's category leads to its stored entry through
 * the label's id, which getLabel makes from the entry's key and modifiableKey turns back into that
 * key. Titles are sealed and opened with the password passed in, so adding, renaming and reading
 * have to use the same one. Changes report through a Result, while getLabel has only an empty list
 * to show for a failure.
 */
#include "Service/LabelList.h"

#include "Platform/Bundle.h"
#include "Platform/FileSystem.h"
#include "Platform/FileURL.h"
#include "Platform/PropertyList.h"
#include "Platform/SealedText.h"
#include "Platform/SettingInfo.h"
#include "Service/EngineState.h"
#include "Service/MessageKey.h"

#include <QVariantMap>

#include <cerrno>
#include <limits>
#include <utility>

namespace Zovo {

namespace {

const QString titleEntry = QStringLiteral("title");
const QString canModifyEntry = QStringLiteral("canModify");
// A label list holds a few dozen entries; anything near this is not one.
constexpr std::int64_t maxListBytes = 16 * 1024 * 1024;

QString listPath()
{
    return FileURL::path(EngineState::hideLabelPath());
}

Result failure(const QString& messageKey)
{
    return {false, SettingInfo::valueOf(messageKey)};
}

Result plainFailure()
{
    return {false, QString()};
}

// No path, no readable file and no valid dictionary all give none, so callers can't tell a missing
// list from a damaged one.
[[nodiscard]] std::optional<QVariantMap> readList()
{
    const QString path = listPath();
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> bytes = FileSystem::readFile(path, maxListBytes);
    if (!bytes)
        return std::nullopt;
    return PropertyList::dictionaryFromData(*bytes);
}

// The number of entries, or the next higher number that no entry holds: keys left free by
// deletions below are not reused, and nothing is ever replaced.
QString newKey(const QVariantMap& list)
{
    // With keys 0, 1 and 3 the size is 3, "3" is taken, and the result is "4"; the free 2 is
    // passed over. A deleted highest key does come back: 0 and 1 left from 0, 1, 2 give "2" again.
    qint64 number = list.size();
    while (list.contains(QString::number(number)))
        ++number;
    return QString::number(number);
}

qsizetype idOfKey(const QString& key)
{
    if (key.isEmpty())
        return -1;
    // Checked by hand because toULongLong would also take surrounding spaces, so " 7" would pass
    // for 7.
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    bool ok = false;
    const qulonglong value = key.toULongLong(&ok, 10);
    // Bounded before the cast: a larger value could turn negative as a signed id.
    if (!ok || value > static_cast<qulonglong>(std::numeric_limits<qsizetype>::max()))
        return -1;
    return static_cast<qsizetype>(value);
}

QVariantMap entry(const QString& encryptedTitle, bool canModify)
{
    return QVariantMap{{titleEntry, encryptedTitle}, {canModifyEntry, canModify}};
}

// Returns 0 or an errno value. A list that can't be serialized gives EINVAL, leaving EEXIST to
// mean that the file was already there.
[[nodiscard]] int writeList(const QVariantMap& list, FileSystem::Replace replace)
{
    const std::optional<QByteArray> bytes = PropertyList::toData(list, PropertyList::Format::Xml);
    if (!bytes)
        return EINVAL;
    return FileSystem::writeFileDurably(listPath(), *bytes, 0600, replace);
}

[[nodiscard]] Result rewrite(const QVariantMap& list)
{
    if (writeList(list, FileSystem::Replace::Yes) != 0)
        return failure(MessageKey::listWriteFail);
    return Result::success();
}

// The entry key of a user label the caller may change, or none for a built-in category.
[[nodiscard]] std::optional<QString> modifiableKey(const CategoryInfo& category)
{
    if (!category.labelInfo || !category.labelInfo->canModify)
        return std::nullopt;
    return QString::number(category.labelInfo->id);
}

// The list as stored and the key of the category's entry in it, when the category is a user
// label the list holds.
struct ListedLabel {
    QVariantMap list;
    QString key;
};

[[nodiscard]] std::optional<ListedLabel> findModifiable(const CategoryInfo& category)
{
    const std::optional<QString> key = modifiableKey(category);
    if (!key)
        return std::nullopt;
    std::optional<QVariantMap> list = readList();
    if (!list)
        return std::nullopt;
    const auto found = list->constFind(*key);
    // A label deleted since the caller got its category ends here. An entry that isn't a
    // dictionary does too, as updateLabel's toMap() would make it an empty map and write it back
    // without its canModify.
    if (found == list->constEnd() || found->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return ListedLabel{std::move(*list), *key};
}

} // namespace

bool LabelList::checkIsLabel()
{
    // Tests presence only: a damaged list still counts, so addLabel fails on reading it instead of
    // creating a new one over it.
    const QString path = listPath();
    return !path.isEmpty() && FileSystem::exists(path);
}

Result LabelList::createLabelPlist(const QString& password)
{
    // The list is built whole in memory and published once: a failure leaves no list behind,
    // and an existing list is never replaced.
    if (checkIsLabel() || listPath().isEmpty())
        return failure(MessageKey::listCopyFail);
    const std::optional<QByteArray> templateBytes = Bundle::read(QStringLiteral("HideKind.plist"));
    if (!templateBytes)
        return failure(MessageKey::listCopyFail);
    std::optional<QVariantMap> list = PropertyList::dictionaryFromData(*templateBytes);
    if (!list)
        return failure("");

    QStringList names = CategoryInfo::label();
    // Sorted so that the keys given out below don't depend on the order label() returns.
    names.sort();
    for (const QString& name : names) {
        const std::optional<QString> title = SealedText::seal(name, password);
        if (!title)
            return failure(MessageKey::listEncryptFail);
        // The key is taken from the growing list, so each name gets a new one. The false is what
        // later makes modifiableKey turn the category down.
        list->insert(newKey(*list), entry(*title, false));
    }

    // A list created since the check at the top is caught here and reported like one found there.
    const int error = writeList(*list, FileSystem::Replace::No);
    if (error == EEXIST)
        return failure(MessageKey::listCopyFail);
    if (error != 0)
        return failure(MessageKey::listCreateFail);
    return Result::success();
}

Result LabelList::addLabel(const QString& label, const QString& password)
{
    // Creation is a write of its own: if adding the label then fails, the list with the built-in
    // categories stays, and the next call goes straight to adding.
    if (!checkIsLabel()) {
        const Result created = createLabelPlist(password);
        if (!created.ok)
            return created;
    }
    std::optional<QVariantMap> list = readList();
    if (!list)
        return plainFailure();
    const std::optional<QString> title = SealedText::seal(label, password);
    if (!title)
        return failure(MessageKey::listEncryptFail);
    list->insert(newKey(*list), entry(*title, true));
    return rewrite(*list);
}

Result LabelList::updateLabel(const CategoryInfo& category, const QString& title, const QString& password)
{
    std::optional<ListedLabel> label = findModifiable(category);
    if (!label)
        return plainFailure();
    const std::optional<QString> encrypted = SealedText::seal(title, password);
    if (!encrypted)
        return plainFailure();
    // Starts from the stored entry so that its other fields survive; toMap() gives a copy, which
    // has to be inserted back.
    QVariantMap changed = label->list.value(label->key).toMap();
    changed.insert(titleEntry, *encrypted);
    label->list.insert(label->key, changed);
    return rewrite(label->list);
}

Result LabelList::deleteLabel(const CategoryInfo& category)
{
    std::optional<ListedLabel> label = findModifiable(category);
    if (!label)
        return plainFailure();
    // The other entries keep their keys, so ids already handed out for them stay valid.
    label->list.remove(label->key);
    return rewrite(label->list);
}

QList<std::shared_ptr<LabelInfo>> LabelList::getLabel(const QString& password)
{
    const std::optional<QVariantMap> list = readList();
    if (!list)
        return {};
    QList<std::shared_ptr<LabelInfo>> labels;
    labels.reserve(list->size());
    // The map is ordered by key as text, so "10" comes before "2" in the result.
    for (auto it = list->constBegin(); it != list->constEnd(); ++it) {
        if (it->typeId() != QMetaType::QVariantMap)
            return {};
        const QVariantMap fields = it->toMap();
        const QVariant title = fields.value(titleEntry);
        const QVariant canModify = fields.value(canModifyEntry);
        // Types are compared exactly, since QVariant would otherwise convert silently, a text such
        // as "false" to a Boolean for one.
        if (title.typeId() != QMetaType::QString || canModify.typeId() != QMetaType::Bool)
            return {};
        const std::optional<QString> name = SealedText::open(title.toString(), password);
        if (!name)
            return {};
        labels.append(std::make_shared<LabelInfo>(idOfKey(it.key()), *name, canModify.toBool()));
    }
    return labels;
}

} // namespace Zovo
