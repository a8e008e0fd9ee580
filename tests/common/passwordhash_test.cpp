#include "common/passwordhash.h"

#include <gtest/gtest.h>

namespace sd::passwordhash {
namespace {

TEST(PasswordHash, HashesVerifyOnlyTheirOwnPassword)
{
    const QString passwords[] = {
        QStringLiteral("secret"),
        QStringLiteral("宝宝2024"),
        QStringLiteral(" spaced "),
        QStringLiteral("x").repeated(300),
    };
    for (const QString &password : passwords) {
        SCOPED_TRACE(password.toStdString());
        const QString stored = hash(password);
        EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$")));
        EXPECT_TRUE(isHash(stored));
        EXPECT_TRUE(verify(password, stored));
        EXPECT_FALSE(verify(password + QStringLiteral("x"), stored));
        EXPECT_FALSE(verify(QStringLiteral("wrong"), stored));
        EXPECT_FALSE(verify(QString(), stored));
    }
}

TEST(PasswordHash, HashesAreSalted)
{
    const QString first = hash(QStringLiteral("same"));
    const QString second = hash(QStringLiteral("same"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(verify(QStringLiteral("same"), first));
    EXPECT_TRUE(verify(QStringLiteral("same"), second));
}

TEST(PasswordHash, PasswordsAreHashedAsUtf8)
{
    // Made by crypto_pwhash_str from the UTF-8 bytes of "宝宝2024".
    const QString stored = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$ZbwuE/dMAW3HMbKVRy5r5Q$"
                                          "GYiu7r7Ee2waLCyQ/RVwU6UVx7ga/BGj+iKQQ0fVM1Q");
    EXPECT_TRUE(isHash(stored));
    EXPECT_TRUE(verify(QStringLiteral("宝宝2024"), stored));
    EXPECT_FALSE(verify(QStringLiteral("宝2024"), stored));
}

TEST(PasswordHash, EmptyStoredValueMeansNoPassword)
{
    EXPECT_EQ(hash(QString()), QString());
    EXPECT_TRUE(isHash(QString()));
    EXPECT_TRUE(verify(QString(), QString()));
    EXPECT_FALSE(verify(QStringLiteral("x"), QString()));
    EXPECT_FALSE(verify(QStringLiteral(" "), QString()));
}

TEST(PasswordHash, AnythingElseStoredAcceptsNothing)
{
    const QString real = hash(QStringLiteral("pw"));
    const QString notHashes[] = {
        QStringLiteral("garbage"),
        QStringLiteral("pw"), // a password stored in clear text
        QStringLiteral("$argon2id$"),
        real.left(real.size() - 5),
        real + QStringLiteral("宝"),
        real + QStringLiteral("A").repeated(200),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$not base64!$hash"),
    };
    for (const QString &stored : notHashes) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_FALSE(isHash(stored));
        EXPECT_FALSE(verify(QStringLiteral("pw"), stored));
        EXPECT_FALSE(verify(QString(), stored));
    }
}

} // namespace
} // namespace sd::passwordhash
