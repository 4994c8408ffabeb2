/*
 * Pins PasscodeService::MD5 to known Base64 digests and checks that it hashes the text without
 * normalising it or decoding percent signs.
 */
#include "Service/PasscodeService.h"

#include <gtest/gtest.h>

using Zovo::PasscodeService;

TEST(PathDigest, KnownValues)
{
    EXPECT_EQ(PasscodeService::MD5(""), "1B2M2Y8AsgTpgAmY7PhCfg==");
    EXPECT_EQ(PasscodeService::MD5("abc"), "kAFQmDzST7DWlj99KOF/cg==");
}

TEST(PathDigest, HashesTheTextAsGiven)
{
    const QString precomposed = QString::fromUtf8("/Users/a/caf\u00e9");
    const QString combining = QString::fromUtf8("/Users/a/cafe\u0301");
    EXPECT_NE(PasscodeService::MD5(precomposed), PasscodeService::MD5(combining));
    EXPECT_NE(PasscodeService::MD5("/a/My File"), PasscodeService::MD5("/a/My%20File"));
    for (const QString& text : {QString(), precomposed, QString("/a/My File"), QString(1000, 'x')}) {
        const QString digest = PasscodeService::MD5(text);
        // An MD5 digest has 16 bytes, which Base64 turns into 24 characters, the last two being
        // padding, however long the text.
        EXPECT_EQ(digest.size(), 24);
        EXPECT_TRUE(digest.endsWith("=="));
    }
}
