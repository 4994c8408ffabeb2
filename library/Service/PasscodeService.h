#pragma once

#include <QString>

namespace Zovo {

// The passcode store, the count of unlocked views and the path digest.
class PasscodeService {
public:
    PasscodeService() = delete;

    // Base64 of the MD5 digest of the text's UTF-8 bytes: 24 characters, never empty.
    static QString MD5(const QString& string);
};

} // namespace Zovo
