#include "studiodesk/core/credential.h"

#include "common/gbk.h"
#include "tests/support/testfiles.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using sd::decodeCredential;
using sd::encodeCredential;
using sd::idea::Key;
using sd::test::writeFile;

const Key kKeyA = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
const Key kKeyB = {0xA5, 0x5A, 0x00, 0xFF, 0x11, 0xEE, 0x22, 0xDD, 0x33, 0xCC, 0x44, 0xBB, 0x55, 0xAA, 0x66, 0x99};

const char kKeyAHex[] = "1032547698BADCFE0123456789ABCDEF";

// Environment settings leak between cases unless every case starts and ends clean.
class CredentialEnv : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear()
    {
        qunsetenv("STUDIODESK_CREDENTIAL_KEY");
        qunsetenv("STUDIODESK_CREDENTIAL_KEY_FILE");
    }
};

struct RoundTripCase {
    const char *label;
    QString text;
    QString decoded;
};

TEST(Credential, RoundTripKeepsTheFirstSixteenGbkBytes)
{
    const RoundTripCase cases[] = {
        {"empty", QString(), QString()},
        {"short", QStringLiteral("sa"), QStringLiteral("sa")},
        {"sixteen bytes", QStringLiteral("0123456789abcdef"), QStringLiteral("0123456789abcdef")},
        {"seventeen bytes", QStringLiteral("0123456789abcdefg"), QStringLiteral("0123456789abcdef")},
        {"chinese", QStringLiteral("影楼数据库"), QStringLiteral("影楼数据库")},
        {"eight chinese fill the block", QStringLiteral("一二三四五六七八"), QStringLiteral("一二三四五六七八")},
        {"ninth chinese dropped whole", QStringLiteral("一二三四五六七八九"), QStringLiteral("一二三四五六七八")},
        // 15 ASCII bytes and a double-byte character: the cut keeps only its lead byte,
        // which the GBK decoder shows as one replacement character.
        {"cut splits a chinese character", QStringLiteral("ABCDEFGHIJKLMNO中"),
         QStringLiteral("ABCDEFGHIJKLMNO\uFFFD")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString hex = encodeCredential(c.text, kKeyA);
        EXPECT_EQ(hex.size(), 32);
        EXPECT_EQ(decodeCredential(hex, kKeyA), c.decoded);
    }
}

TEST(Credential, EncodingIsUpperCaseHexOfTheZeroPaddedBlock)
{
    const QByteArray text = "pass";
    QByteArray block(16, '\0');
    block.replace(0, text.size(), text);
    auto *data = reinterpret_cast<std::uint8_t *>(block.data());
    ASSERT_TRUE(sd::idea::encrypt(std::span<std::uint8_t>(data, 16), kKeyA));
    const QString expected = QString::fromLatin1(block.toHex().toUpper());

    const QString hex = encodeCredential(QStringLiteral("pass"), kKeyA);
    EXPECT_EQ(hex, expected);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(hex).hasMatch());
}

TEST(Credential, LowerCaseDigitsDecodeTheSame)
{
    const QString hex = encodeCredential(QStringLiteral("studio"), kKeyA);
    EXPECT_EQ(decodeCredential(hex.toLower(), kKeyA), QStringLiteral("studio"));
}

TEST(Credential, MalformedValuesDecodeToEmpty)
{
    const QString good = encodeCredential(QStringLiteral("studio"), kKeyA);
    ASSERT_EQ(decodeCredential(good, kKeyA), QStringLiteral("studio"));

    const QString malformed[] = {
        QStringLiteral("xyz"),
        good.left(31),
        good + QLatin1Char('0'),
        good.left(31) + QLatin1Char('G'),
        QStringLiteral("0x") + good.left(30),
        good.left(15) + QLatin1Char(' ') + good.mid(16),
        // Blanks are not trimmed here; IniFile already trims the values it reads.
        QLatin1Char(' ') + good,
        QStringLiteral("studio"),
    };
    for (const QString &value : malformed) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(decodeCredential(value, kKeyA), QString());
    }
}

TEST(Credential, AnotherKeyDecodesToSomethingElse)
{
    const QString hex = encodeCredential(QStringLiteral("secret99"), kKeyA);
    EXPECT_NE(decodeCredential(hex, kKeyB), QStringLiteral("secret99"));
    EXPECT_NE(encodeCredential(QStringLiteral("secret99"), kKeyB), hex);
}

TEST_F(CredentialEnv, WithoutSettingsTheDefaultKeyIsUsed)
{
    EXPECT_EQ(sd::credentialKey(), sd::defaultCredentialKey());
    EXPECT_EQ(encodeCredential(QStringLiteral("sa")),
              encodeCredential(QStringLiteral("sa"), sd::defaultCredentialKey()));
}

TEST_F(CredentialEnv, KeyFromEnvironmentIsHonoured)
{
    qputenv("STUDIODESK_CREDENTIAL_KEY", kKeyAHex);
    EXPECT_EQ(sd::credentialKey(), kKeyA);
    const QString hex = encodeCredential(QStringLiteral("sa"));
    EXPECT_EQ(hex, encodeCredential(QStringLiteral("sa"), kKeyA));
    EXPECT_EQ(decodeCredential(hex), QStringLiteral("sa"));

    qputenv("STUDIODESK_CREDENTIAL_KEY", QByteArray(kKeyAHex).toLower());
    EXPECT_EQ(sd::credentialKey(), kKeyA);
}

TEST_F(CredentialEnv, KeyFileIsHonouredAndTheVariableWins)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("credential.key"));
    writeFile(path, QByteArray("  ") + kKeyAHex + "\r\n");

    qputenv("STUDIODESK_CREDENTIAL_KEY_FILE", path.toLocal8Bit());
    EXPECT_EQ(sd::credentialKey(), kKeyA);

    qputenv("STUDIODESK_CREDENTIAL_KEY", QByteArray("A55A00FF11EE22DD33CC44BB55AA6699"));
    EXPECT_EQ(sd::credentialKey(), kKeyB);
}

TEST_F(CredentialEnv, MalformedSettingsFallBackToTheDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString badFile = dir.filePath(QStringLiteral("bad.key"));
    writeFile(badFile, QByteArray(kKeyAHex).left(31));

    const struct {
        const char *variable;
        QByteArray value;
    } cases[] = {
        {"STUDIODESK_CREDENTIAL_KEY", QByteArray(kKeyAHex).left(31)},
        {"STUDIODESK_CREDENTIAL_KEY", QByteArray(kKeyAHex) + "0"},
        {"STUDIODESK_CREDENTIAL_KEY", QByteArray("zz") + QByteArray(kKeyAHex).mid(2)},
        {"STUDIODESK_CREDENTIAL_KEY_FILE", badFile.toLocal8Bit()},
        {"STUDIODESK_CREDENTIAL_KEY_FILE", dir.filePath(QStringLiteral("missing")).toLocal8Bit()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        clear();
        qputenv(c.variable, c.value);
        EXPECT_EQ(sd::credentialKey(), sd::defaultCredentialKey());
    }
}

} // namespace
