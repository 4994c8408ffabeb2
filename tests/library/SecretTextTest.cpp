#include "Platform/SecretText.h"
#include "Platform/SecureMemory.h"

#include "MemoryScan.h"

#include <gtest/gtest.h>

#include <utility>

using Zovo::SecretText;

// Copies share one buffer, which the last of them wipes. A text it was made from while someone
// else held it, or one taken out of it, belongs to that other holder and stays whole.
TEST(SecretText, LastCopyWipesAndOtherHoldersKeepTheirText)
{
    const MemoryScan::Secret secret;
    QString typed = secret.toQString();
    {
        const SecretText own(typed);
        const SecretText copy = own;
        EXPECT_NE(own.text().constData(), typed.constData());
        EXPECT_EQ(copy.text().constData(), own.text().constData());
        EXPECT_EQ(MemoryScan::find(secret).size(), 2);
    }
    EXPECT_EQ(MemoryScan::find(secret).size(), 1);
    EXPECT_TRUE(secret.equals(typed));

    QString lent;
    {
        const void* buffer = typed.constData();
        const SecretText adopted(std::move(typed));
        EXPECT_EQ(adopted.text().constData(), buffer);
        lent = adopted.text();
    }
    EXPECT_TRUE(secret.equals(lent));
    Zovo::SecureMemory::wipe(lent);
    const QList<MemoryScan::Copy> copies = MemoryScan::find(secret);
    EXPECT_TRUE(copies.isEmpty()) << MemoryScan::describe(copies).toStdString();
}
