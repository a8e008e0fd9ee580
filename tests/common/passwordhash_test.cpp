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

// Real hashes of "pw" (crypto_pwhash_str_alg, argon2id) at and just past the dearest cost
// a stored hash may ask, twice hash()'s: 4 passes, 128 MiB. Those past it must be
// refused without hashing, although the password matches.
TEST(PasswordHash, StoredHashesDearerThanTwiceOursAreRefused)
{
    struct Case {
        const char *stored;
        bool accepted;
    };
    const Case cases[] = {
        {"$argon2id$v=19$m=8,t=4,p=1$+GV85X+2/95QsjDJmdQw6A$LVRR5gWABjrXxUmFuqAIX1VftLqusim/qnH/TWgTTks", true},
        {"$argon2id$v=19$m=8,t=5,p=1$/YQzh8wFkfnEiYjWk/cVCA$Mqkq5756dY74SQyss5xH0lmQbhGnfmF1Dy6TBhFR/fI", false},
        {"$argon2id$v=19$m=131072,t=1,p=1$GSaH/iPg0Y+AA6Vj2Br78w$GlrPYJ6nhfr9nj/UY/hDSP6yD3OX1bRA6sm+jJrPIoA", true},
        {"$argon2id$v=19$m=131080,t=1,p=1$+OELxqstN+hnPQ7bmW91SQ$EBrMYb2oeQa3utFmefv/lHARYdAIz9APks1lals1OZ0", false},
    };
    for (const Case &c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        SCOPED_TRACE(stored.toStdString());
        const std::optional<Cost> cost = parseCost(stored);
        ASSERT_TRUE(cost);
        EXPECT_EQ(isAffordable(*cost), c.accepted);
        EXPECT_EQ(isHash(stored), c.accepted);
        EXPECT_EQ(verify(QStringLiteral("pw"), stored), c.accepted);
    }
}

// The parameters are read strictly, so that nothing the library might read
// differently slips past the bound.
TEST(PasswordHash, TheCostIsReadFromTheParametersOnly)
{
    const QString salt = QStringLiteral("$ZbwuE/dMAW3HMbKVRy5r5Q$GYiu7r7Ee2waLCyQ/RVwU6UVx7ga/BGj+iKQQ0fVM1Q");
    struct Case {
        const char *head;
        std::optional<Cost> cost;
        bool affordable;
    };
    const Case cases[] = {
        {"$argon2id$v=19$m=65536,t=2,p=1", Cost{65536, 2, 1}, true},
        {"$argon2i$v=19$m=32768,t=4,p=1", Cost{32768, 4, 1}, true},
        // The row that froze a login for 57 s.
        {"$argon2id$v=19$m=65536,t=2000,p=1", Cost{65536, 2000, 1}, false},
        {"$argon2id$v=19$m=4294967295,t=2,p=1", Cost{4294967295U, 2, 1}, false},
        {"$argon2id$v=19$m=65536,t=2,p=4", Cost{65536, 2, 4}, false},
        {"$argon2id$v=19$m=65536,t=0,p=1", Cost{65536, 0, 1}, true}, // the library refuses it
        {"$argon2id$v=19$m=65536,t=4294967296,p=1", std::nullopt, false},
        {"$argon2id$v=19$m=65536,t=99999999999999999999,p=1", std::nullopt, false},
        {"$argon2id$v=19$m=65536,t=02,p=1", std::nullopt, false},
        {"$argon2id$v=19$m=65536,t=+2,p=1", std::nullopt, false},
        {"$argon2id$v=19$m=65536,t=-2,p=1", std::nullopt, false},
        {"$argon2id$v=19$m=65536,t= 2,p=1", std::nullopt, false},
        {"$argon2id$v=19$m=65536,t=,p=1", std::nullopt, false},
        {"$argon2id$v=19$m=65536,t=2", std::nullopt, false},
        {"$argon2id$v=19$m=65536,t=2,p=1,x=1", std::nullopt, false},
        {"$argon2id$v=19$t=2,m=65536,p=1", std::nullopt, false},
        {"$argon2id$v=19$m=65536,t=2,p=1$extra", std::nullopt, false},
        {"$argon2id$v=16$m=65536,t=2,p=1", std::nullopt, false},
        {"$argon2id$m=65536,t=2,p=1", std::nullopt, false},
        {"$argon2d$v=19$m=65536,t=2,p=1", std::nullopt, false},
        {"argon2id$v=19$m=65536,t=2,p=1", std::nullopt, false},
    };
    for (const Case &c : cases) {
        const QString stored = QString::fromLatin1(c.head) + salt;
        SCOPED_TRACE(stored.toStdString());
        const std::optional<Cost> cost = parseCost(stored);
        ASSERT_EQ(cost.has_value(), c.cost.has_value());
        if (cost) {
            EXPECT_EQ(cost->memoryKiB, c.cost->memoryKiB);
            EXPECT_EQ(cost->passes, c.cost->passes);
            EXPECT_EQ(cost->lanes, c.cost->lanes);
            EXPECT_EQ(isAffordable(*cost), c.affordable);
        }
        if (!c.affordable) {
            EXPECT_FALSE(isHash(stored));
            EXPECT_FALSE(verify(QStringLiteral("宝宝2024"), stored));
        }
    }
}

TEST(PasswordHash, OwnHashesAreWithinTheirOwnBound)
{
    const std::optional<Cost> cost = parseCost(hash(QStringLiteral("pw")));
    ASSERT_TRUE(cost);
    EXPECT_TRUE(isAffordable(*cost));
    EXPECT_TRUE(isAffordable(Cost{cost->memoryKiB * 2, cost->passes * 2, 1}));
    EXPECT_FALSE(isAffordable(Cost{cost->memoryKiB * 2 + 1, cost->passes, 1}));
    EXPECT_FALSE(isAffordable(Cost{cost->memoryKiB, cost->passes * 2 + 1, 1}));
}

} // namespace
} // namespace sd::passwordhash

// A server hands out a stored hash without its last field; what the client computes from
// those settings is the stored hash exactly for the right password.
TEST(PasswordHash, HashesComputedFromAServersSettingsMatchTheStoredOne)
{
    const QString stored = sd::passwordhash::hash(QStringLiteral("店长2026"));
    const QString settings = stored.left(stored.lastIndexOf(QLatin1Char('$')));
    EXPECT_EQ(sd::passwordhash::hashWithSettings(QStringLiteral("店长2026"), settings), stored);
    const std::optional<QString> wrong = sd::passwordhash::hashWithSettings(QStringLiteral("店长2027"), settings);
    ASSERT_TRUE(wrong);
    EXPECT_NE(*wrong, stored);

    const QString refused[] = {
        QString(),
        stored,                                                                    // a whole hash is no settings
        QStringLiteral("$argon2id$v=19$m=4000000,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA"), // dearer than twice ours
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2hvcnQ"),                  // a salt too short
        QStringLiteral("$2a$10$abcdefghijklmnopqrstuv"),                           // bcrypt is the server's
    };
    for (const QString &s : refused)
        EXPECT_FALSE(sd::passwordhash::hashWithSettings(QStringLiteral("x"), s)) << s.toStdString();
}
