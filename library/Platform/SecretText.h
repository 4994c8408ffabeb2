#pragma once

#include "Platform/Export.h"

#include <QString>

#include <memory>

namespace Zovo {

// A secret text (a passcode, a password) in a buffer of its own that is zeroed when its last
// holder lets go, for secrets that outlive a call: closures, results, fields of work in flight.
// Copies share the buffer. text() lends it to a call; a QString kept from it shares the buffer
// and stops the wipe (the buffer is then let go as it is), so keep a SecretText, not a QString.
// Thread-safety: as std::shared_ptr: copies may be used and dropped on any threads, one object by
// one thread at a time; the last copy to go wipes, whichever thread that is.
class ZOVO_EXPORT SecretText {
public:
    SecretText() = default;
    // Takes text's buffer when nothing else holds it; otherwise copies it into one of its own and
    // lets go of text (which another holder then still has).
    explicit SecretText(QString text);

    const QString& text() const;
    bool isEmpty() const { return text().isEmpty(); }

private:
    struct Buffer;
    std::shared_ptr<Buffer> m_buffer;
};

} // namespace Zovo
