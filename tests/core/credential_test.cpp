#include "studiodesk/core/credential.h"

#include "common/gbk.h"
#include "tests/support/testfiles.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using sd::decodeCredential;
using sd::encodeCredential;
using sd::idea::Key;
using sd::test::writeFile;

const Key kKeyA = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
const Key kKeyB = {0xA5, 0x5A, 0x00, 0xFF, 0x11, 0xEE, 0x22, 0xDD, 0x33, 0xCC, 0x44, 0xBB, 0x55, 0xAA, 0x66, 0x99};

const char kKeyAHex[] = "1032547698BADCFE0123456789ABCDEF";

// A block laid out by hand, for contents that encodeCredential never writes: `bytes`, then
// zeros up to 16, encrypted and written as encodeCredential writes its blocks.
QString encodedBlock(const QByteArray &bytes, const Key &key)
{
    QByteArray block(16, '\0');
    block.replace(0, bytes.size(), bytes);
    EXPECT_EQ(block.size(), 16);
    auto *data = reinterpret_cast<std::uint8_t *>(block.data());
    EXPECT_TRUE(sd::idea::encrypt(std::span<std::uint8_t>(data, 16), key));
    return QString::fromLatin1(block.toHex().toUpper());
}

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

// Texts of every length the block holds, Latin and Chinese, under each key, read with each
// key: only a reader with another key than the writer's takes the value for another key's.
TEST(Credential, OnlyValuesOfAnotherKeyAreTakenForThem)
{
    QList<QString> texts;
    for (qsizetype n = 0; n <= 16; ++n)
        texts.append(QStringLiteral("db.studio.lan:pw").left(n));
    for (qsizetype n = 1; n <= 8; ++n)
        texts.append(QStringLiteral("影楼摄影数据库八").left(n)); // 2 to 16 bytes
    texts.append(QStringLiteral("a小虎摄影工作室"));              // 15 bytes
    // Written cut after the lead byte of 中, as encodeCredential cuts a text of 17 bytes.
    texts.append(QStringLiteral("ABCDEFGHIJKLMNO中"));
    texts.append(QStringLiteral("管理员😀")); // the emoji is stored as '?'
    texts.append(QStringLiteral("€5"));      // the single-byte euro sign of code page 936

    const struct {
        const char *name;
        Key key;
    } keys[] = {{"A", kKeyA}, {"B", kKeyB}, {"default", sd::defaultCredentialKey()}};

    // A wrong key decrypts to random bytes, and random bytes form such a block (GBK text,
    // then zeros, or 16 bytes cut after a lead byte) about once in 38 values. Nothing tells
    // those from a value the reader's own key wrote, so they pass; these are the ones of
    // this table. A whole [DB_Server] section is still told: all five values would have to.
    const struct {
        QString text;
        const char *writer;
        const char *reader;
    } passing[] = {
        {QStringLiteral("db.studio"), "B", "A"},
        {QStringLiteral("db.studio.l"), "default", "B"},
        {QStringLiteral("影楼摄影数据库"), "default", "B"},
        {QStringLiteral("影楼摄影数据库八"), "B", "default"},
        {QStringLiteral("ABCDEFGHIJKLMNO中"), "A", "default"},
    };
    const auto passes = [&](const QString &text, const char *writer, const char *reader) {
        return std::any_of(std::begin(passing), std::end(passing), [&](const auto &p) {
            return p.text == text && std::strcmp(p.writer, writer) == 0 && std::strcmp(p.reader, reader) == 0;
        });
    };

    for (const QString &text : texts) {
        for (const auto &writer : keys) {
            const QString hex = encodeCredential(text, writer.key);
            for (const auto &reader : keys) {
                SCOPED_TRACE(text.toStdString() + " written with " + writer.name + ", read with " + reader.name);
                const bool other = &writer != &reader && !passes(text, writer.name, reader.name);
                EXPECT_EQ(sd::writtenUnderOtherKey(hex, reader.key), other);
            }
        }
    }
}

// Blocks laid out by hand: the rule is the block encodeCredential writes, byte for byte.
TEST(Credential, OnlyTheBlocksEncodeCredentialWritesAreOurKeys)
{
    const struct {
        const char *label;
        QByteArray bytes;
        bool other;
    } cases[] = {
        {"text then zeros", QByteArray("sa"), false},
        {"all zeros: the empty text", QByteArray(), false},
        {"sixteen bytes, no zero", QByteArray("0123456789abcdef"), false},
        {"a Chinese character last", QByteArray("0123456789abcd\xB0\xA1"), false},
        {"cut after the lead byte of the last character", QByteArray("0123456789abcde\xB0"), false},
        {"the single-byte euro sign", QByteArray("\x80\x35"), false}, // "€5"
        {"a byte after the zero", QByteArray("sa\0x", 4), true},
        {"a byte at the very end after the zero", QByteArray("sa").leftJustified(15, '\0') + 'x', true},
        {"a tab", QByteArray("a\tb"), true},
        {"a delete", QByteArray("ab\x7F"), true},
        {"0xFF, which no GBK character holds", QByteArray("ab\xFF"), true},
        {"a lead byte without its second byte before the zeros", QByteArray("abc\xB0"), true},
        {"a lead byte before a line break", QByteArray("\xB0\nabc"), true},
        {"a pair GBK leaves unassigned", QByteArray("\xD7\xFA"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString hex = encodedBlock(c.bytes, kKeyA);
        EXPECT_EQ(sd::writtenUnderOtherKey(hex, kKeyA), c.other);
        // Both cases of digit are the same value.
        EXPECT_EQ(sd::writtenUnderOtherKey(hex.toLower(), kKeyA), c.other);
    }
}

// What is not a block at all says nothing about a key: the empty value of a missing key,
// a value typed in by hand.
TEST(Credential, ValuesThatAreNoBlockAreNotTakenForAnotherKeys)
{
    const QString good = encodeCredential(QStringLiteral("studio"), kKeyB);
    ASSERT_TRUE(sd::writtenUnderOtherKey(good, kKeyA));
    const QString values[] = {QString(), QStringLiteral("studio"), good.left(31), good + QLatin1Char('0'),
                              good.left(31) + QLatin1Char('G')};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_FALSE(sd::writtenUnderOtherKey(value, kKeyA));
    }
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

    // The check's key is the one in force too.
    EXPECT_FALSE(sd::writtenUnderOtherKey(hex));
    EXPECT_TRUE(sd::writtenUnderOtherKey(encodeCredential(QStringLiteral("sa"), kKeyB)));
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
