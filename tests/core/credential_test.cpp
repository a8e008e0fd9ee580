#include "studiodesk/core/credential.h"

#include "common/gbk.h"
#include "tests/support/testfiles.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include <sys/stat.h>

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
        sd::setCredentialKey(std::nullopt);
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

// A key setting that cannot be used names what is wrong and where, and never shows the
// digits it was given; the key in force is not the built-in one then but an error.
TEST_F(CredentialEnv, AnUnusableSettingIsAnErrorNamingItAndWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray digits(kKeyAHex);
    const auto file = [&](const char *name, const QByteArray &content) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        writeFile(path, content);
        return path;
    };
    const QString spaced = file("spaced.key", digits.left(16) + " " + digits.mid(16) + "\n");
    const QString tabbed = file("tabbed.key", digits.left(8) + "\t" + digits.mid(8) + "\n");
    const QString shortKey = file("short.key", digits.left(31) + "\n");
    const QString twoKeys = file("two.key", digits + "\n" + digits + "\n");
    const QString large = file("large.key", digits + QByteArray(5000, ' '));
    const QString empty = file("empty.key", QByteArray());
    const QString fifo = dir.filePath(QStringLiteral("fifo.key"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const char *const var = "STUDIODESK_CREDENTIAL_KEY";
    const char *const fileVar = "STUDIODESK_CREDENTIAL_KEY_FILE";
    const struct {
        const char *variable;
        QByteArray value;
        QString reason;
    } cases[] = {
        {var, digits.left(31), QStringLiteral("现有 31 位")},
        {var, digits + "0", QStringLiteral("现有 33 位")},
        {var, "zz" + digits.mid(2), QStringLiteral("十六进制数字以外的字符")},
        {var, digits.left(16) + " " + digits.mid(16), QStringLiteral("十六进制数字以外的字符")},
        {var, "   ", QStringLiteral("现有 0 位")},
        {fileVar, spaced.toLocal8Bit(), QStringLiteral("十六进制数字以外的字符")},
        {fileVar, tabbed.toLocal8Bit(), QStringLiteral("十六进制数字以外的字符")},
        {fileVar, shortKey.toLocal8Bit(), QStringLiteral("现有 31 位")},
        {fileVar, twoKeys.toLocal8Bit(), QStringLiteral("十六进制数字以外的字符")},
        {fileVar, empty.toLocal8Bit(), QStringLiteral("现有 0 位")},
        {fileVar, large.toLocal8Bit(), QStringLiteral("大于 4096 字节")},
        {fileVar, dir.filePath(QStringLiteral("missing")).toLocal8Bit(), QStringLiteral("文件不存在")},
        {fileVar, (shortKey + QStringLiteral("/inside")).toLocal8Bit(), QStringLiteral("无法打开")},
        {fileVar, dir.path().toLocal8Bit(), QStringLiteral("不是普通文件")},
        {fileVar, "/dev/zero", QStringLiteral("不是普通文件")},
        {fileVar, fifo.toLocal8Bit(), QStringLiteral("不是普通文件")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value.toStdString());
        clear();
        qputenv(c.variable, c.value);
        const sd::CredentialKeyLoad load = sd::loadCredentialKey();
        EXPECT_FALSE(load.key);
        EXPECT_TRUE(load.error.contains(QLatin1StringView(c.variable))) << load.error.toStdString();
        if (qstrcmp(c.variable, fileVar) == 0) {
            EXPECT_TRUE(load.error.contains(QString::fromLocal8Bit(c.value))) << load.error.toStdString();
        }
        EXPECT_TRUE(load.error.contains(c.reason)) << load.error.toStdString();
        for (qsizetype at = 0; at < digits.size(); at += 8) {
            EXPECT_FALSE(load.error.contains(QString::fromLatin1(digits.mid(at, 8)), Qt::CaseInsensitive))
                << load.error.toStdString();
        }
        EXPECT_THROW(sd::credentialKey(), std::runtime_error);
    }
}

// Only a usable file gives its key; one that others may read works, with a warning.
TEST_F(CredentialEnv, AKeyFileOthersMayReadIsUsedWithAWarning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("credential.key"));
    writeFile(path, QByteArray(kKeyAHex) + "\n");
    qputenv("STUDIODESK_CREDENTIAL_KEY_FILE", path.toLocal8Bit());

    const struct {
        QFileDevice::Permissions permissions;
        bool warned;
    } cases[] = {
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner, false},
        {QFileDevice::ReadOwner | QFileDevice::ReadGroup, false},
        {QFileDevice::ReadOwner | QFileDevice::ReadOther, true},
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.permissions));
        ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        const sd::CredentialKeyLoad load = sd::loadCredentialKey();
        ASSERT_TRUE(load.key) << load.error.toStdString();
        EXPECT_EQ(*load.key, kKeyA);
        EXPECT_TRUE(load.error.isEmpty());
        EXPECT_EQ(!load.warning.isEmpty(), c.warned) << load.warning.toStdString();
        if (c.warned) {
            EXPECT_TRUE(load.warning.contains(path));
            EXPECT_FALSE(load.warning.contains(QString::fromLatin1(kKeyAHex).left(8)));
        }
    }
}

// Taking the key keeps it for the run and takes both variables out of the environment, so
// that no program started afterwards inherits them; a bad setting is taken out as well.
TEST_F(CredentialEnv, TakingTheKeyRemovesTheVariablesFromTheEnvironment)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("credential.key"));
    writeFile(path, QByteArray("A55A00FF11EE22DD33CC44BB55AA6699\n"));
    const auto childSees = [] {
        QProcess child;
        child.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("env | grep '^STUDIODESK_CREDENTIAL_KEY' || true")});
        EXPECT_TRUE(child.waitForFinished(-1));
        return QString::fromLocal8Bit(child.readAllStandardOutput());
    };
    qputenv("STUDIODESK_CREDENTIAL_KEY", kKeyAHex);
    qputenv("STUDIODESK_CREDENTIAL_KEY_FILE", path.toLocal8Bit());
    ASSERT_FALSE(childSees().isEmpty());

    const sd::CredentialKeyLoad taken = sd::takeCredentialKey();
    ASSERT_TRUE(taken.key);
    EXPECT_EQ(*taken.key, kKeyA);
    EXPECT_FALSE(qEnvironmentVariableIsSet("STUDIODESK_CREDENTIAL_KEY"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("STUDIODESK_CREDENTIAL_KEY_FILE"));
    EXPECT_EQ(childSees(), QString());
    // The environment is empty now, yet the key taken stays in force.
    EXPECT_EQ(sd::credentialKey(), kKeyA);
    EXPECT_EQ(encodeCredential(QStringLiteral("sa")), encodeCredential(QStringLiteral("sa"), kKeyA));
    sd::setCredentialKey(std::nullopt);
    EXPECT_EQ(sd::credentialKey(), sd::defaultCredentialKey());

    qputenv("STUDIODESK_CREDENTIAL_KEY", "not a key");
    const sd::CredentialKeyLoad refused = sd::takeCredentialKey();
    EXPECT_FALSE(refused.key);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet("STUDIODESK_CREDENTIAL_KEY"));
    EXPECT_EQ(childSees(), QString());
    EXPECT_EQ(sd::credentialKey(), sd::defaultCredentialKey());
}

} // namespace
