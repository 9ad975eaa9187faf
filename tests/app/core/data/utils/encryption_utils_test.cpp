/*
 * Checks that the keyed SHA-256 digest comes out as lower-case hex, 64 digits for its 32 bytes,
 * against fixed vectors and with a key outside ASCII.
 */
#include "app/core/data/utils/encryption_utils.h"

#include <gtest/gtest.h>

TEST(EncryptionUtilsTest, HmacSha256IsLowerCaseHex)
{
    const struct {
        const char *message;
        const char *key;
        const char *digest;
    } cases[] = {
        // RFC 4231, test case 2.
        {"what do ya want for nothing?", "Jefe", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EncryptionUtils::HMACSHA256(QString::fromUtf8(c.message), QString::fromUtf8(c.key)), c.digest);
    // Non-ASCII keys are taken as UTF-8.
    EXPECT_EQ(EncryptionUtils::HMACSHA256(QStringLiteral("1700000000000"), QStringLiteral("señha")).size(), 64);
    // The two keys differ in one accented letter only, so equal digests would mean that the accent
    // was lost before hashing.
    EXPECT_NE(EncryptionUtils::HMACSHA256(QStringLiteral("1"), QStringLiteral("señha")),
              EncryptionUtils::HMACSHA256(QStringLiteral("1"), QStringLiteral("senha")));
}
