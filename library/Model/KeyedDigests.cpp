/*
 * Makes the keyed digests of label titles and paths, and works out what a library's rows are to
 * hold once they are keyed. make() hands the texts to Cipher and encodes what comes back.
 * convert() opens the rows' sealed paths in one batch, gets a new salt, then calls make() once for
 * the titles and once for the paths. Both convert() and sealVerifier() judge the password by the
 * origin paths it opens before they make anything under it.
 */
#include "Model/KeyedDigests.h"

#include "Platform/SealedText.h"

#include <QHash>

#include <algorithm>

namespace Zovo {

namespace {

// Each context goes into its digest subkey, so changing a character of one changes every digest
// made under it, and stored ones would no longer match.
constexpr char labelContext[] = "zovo label digest v1";
constexpr char pathContext[] = "zovo path digest v1";

} // namespace

std::optional<QStringList> KeyedDigests::make(const Cipher::KeySalt& salt, const QStringList& texts, Kind kind,
                                              const QString& password)
{
    QList<QByteArray> utf8;
    utf8.reserve(texts.size());
    for (const QString& text : texts)
        utf8.append(text.toUtf8());
    // Both arms of the choice decay to pointers, so the view measures the text and leaves out the
    // terminating zero.
    const std::optional<QList<QByteArray>> raw = Cipher::digests(
        utf8, password, salt.salt, salt.verifier, QByteArrayView(kind == Kind::Label ? labelContext : pathContext));
    if (!raw)
        return std::nullopt;
    QStringList digests;
    digests.reserve(raw->size());
    // 16 raw bytes become 24 characters, the last two of them "=" padding.
    for (const QByteArray& digest : *raw)
        digests.append(QString::fromLatin1(digest.toBase64()));
    return digests;
}

KeyedDigests::Keying KeyedDigests::sealVerifier(const Rows& rows, const QByteArray& salt, const QString& password,
                                                QByteArray& verifier)
{
    QStringList origins;
    for (const auto& row : rows)
        origins << row->originPath();
    const QList<std::optional<QString>> opened = SealedText::openAll(origins, password);
    // none_of is true for an empty list, so the test for rows comes first; without it a library
    // with no rows would be refused.
    if (!rows.isEmpty() && std::none_of(opened.begin(), opened.end(), [](const auto& o) { return o.has_value(); }))
        return Keying::Refused;
    const std::optional<QByteArray> sealed = Cipher::sealVerifier(password, salt);
    if (!sealed)
        return Keying::Failed;
    verifier = *sealed;
    return Keying::Keyed;
}

KeyedDigests::Keying KeyedDigests::convert(const Rows& rows, const QString& password, Conversion& conversion)
{
    QStringList labels;
    QStringList paths;
    QStringList origins;
    QStringList folders;
    QStringList roots;
    for (const auto& row : rows) {
        labels << row->label();
        origins << row->originPath();
        if (!row->folderMD5().isEmpty() && !folders.contains(row->folderMD5())) {
            folders << row->folderMD5();
            roots << row->rootFolderPath();
        }
    }
    // All at once: one derivation per salt, even under a wrong password that opens none.
    const QList<std::optional<QString>> opened = SealedText::openAll(origins + roots, password);
    qsizetype openedOrigins = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        openedOrigins += opened[i].has_value();
        paths << opened[i].value_or(rows.at(i)->MD5());
    }
    // Only origin paths count here; a root that opened doesn't make up for them.
    if (!rows.isEmpty() && openedOrigins == 0)
        return Keying::Refused;
    QHash<QString, QString> rootByFolder;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (const std::optional<QString>& root = opened[rows.size() + i])
            rootByFolder.insert(folders[i], *root);
    }
    const std::optional<Cipher::KeySalt> salt = Cipher::newKeySalt(password);
    if (!salt)
        return Keying::Failed;
    // The folder texts follow the rows' own paths, so one make() call covers both. A folder whose
    // root didn't open is digested from its old value.
    for (const auto& row : rows) {
        if (!row->folderMD5().isEmpty())
            paths << rootByFolder.value(row->folderMD5(), row->folderMD5());
    }
    const std::optional<QStringList> labelDigests = make(*salt, labels, Kind::Label, password);
    const std::optional<QStringList> pathDigests = make(*salt, paths, Kind::Path, password);
    if (!labelDigests || !pathDigests)
        return Keying::Failed;

    // Assigned only once everything has succeeded, so the caller's object is untouched on Refused
    // or Failed.
    conversion = Conversion{*salt, *labelDigests, pathDigests->mid(0, rows.size()), {}};
    // Walks the folder digests in the order they were appended. With 3 rows, the first and third
    // in trees, pathDigests holds 5 entries and folders becomes entry 3, "", entry 4.
    qsizetype folderDigest = rows.size();
    for (const auto& row : rows)
        conversion.folders << (row->folderMD5().isEmpty() ? QString() : pathDigests->at(folderDigest++));
    return Keying::Keyed;
}

} // namespace Zovo
