#pragma once

#include "Model/HideTableRowInfo.h"
#include "Platform/Cipher.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Zovo {

// The keyed digests the item table holds instead of label titles and paths, and the work of
// keying a library: sealing a verifier for a salt kept without one, and turning the titles and
// unkeyed MD5 digests of rows written before digests were keyed into keyed ones. Nothing here
// touches the database; HideTable stores what it gives.
// Thread-safety: stateless; safe from any thread.
class KeyedDigests {
public:
    KeyedDigests() = delete;

    using Rows = QList<std::shared_ptr<HideTableRowInfo>>;
    // Label titles and paths are digested under subkeys of their own, so a title never matches a path.
    enum class Kind { Label, Path };
    enum class Keying { Keyed, Refused, Failed };

    // Base64 of 16 bytes for each text; none when no key can be had under the salt.
    [[nodiscard]] static std::optional<QStringList> make(const Cipher::KeySalt& salt, const QStringList& texts,
                                                         Kind kind, const QString& password);

    // The verifier for a salt kept before verifiers were, sealed under the password when it opens
    // a row's origin path (any password while there is no row). Refused when no row opens.
    [[nodiscard]] static Keying sealVerifier(const Rows& rows, const QByteArray& salt, const QString& password,
                                             QByteArray& verifier);

    // A new salt, and for each row the digests its "label", "MD5" and "folderMD5" are to hold.
    struct Conversion {
        Cipher::KeySalt salt;
        QStringList labels;
        QStringList paths;
        QStringList folders; // "" for a row outside any tree
    };
    // The password must open the rows' origin paths; when none opens it is taken for a wrong one
    // (Refused). A row whose paths don't open (damaged) gets digests of its old values, which give
    // nothing away and keep it apart, and a tree stays grouped through any of its rows whose root
    // opens. The salt is made after the rows were opened, so its key derivation is the session's,
    // often one that opened them: a single derivation per session then serves texts and digests.
    [[nodiscard]] static Keying convert(const Rows& rows, const QString& password, Conversion& conversion);
};

} // namespace Zovo
