#include "common/inifile.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

namespace sd {
namespace {

template<qsizetype N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &name = QStringLiteral("Config.ini")) const { return m_dir.filePath(name); }

    static QByteArray readRaw(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// Everything the reading rules have to cope with, in GBK with CR LF line ends.
const QByteArray kSample = bytes("Orphan=before any section\r\n"
                                 "; comment=not a key\r\n"
                                 "[General]\r\n"
                                 "  UserName = Alice \t\r\n"
                                 "Empty=\r\n"
                                 "Blanks =   \t\r\n"
                                 "NoEquals line\r\n"
                                 "  ;Hidden=1\r\n"
                                 "Dup=first\r\n"
                                 "Dup=second\r\n"
                                 "Url=a=b\r\n"
                                 "Count= 42 \r\n"
                                 "Neg=-17\r\n"
                                 "Plus=+5\r\n"
                                 "Zeros=007\r\n"
                                 "Suffix=12abc\r\n"
                                 "Hex=0x10\r\n"
                                 "Inner=1 2\r\n"
                                 "Sign=-\r\n"
                                 "Max=2147483647\r\n"
                                 "Min=-2147483648\r\n"
                                 "Over=2147483648\r\n"
                                 "Under=-2147483649\r\n"
                                 "Huge=99999999999999999999\r\n"
                                 "\r\n"
                                 "[general]\r\n"
                                 "Other=in the second General\r\n"
                                 "[ Spaced ]\r\n"
                                 "Key=v\r\n"
                                 "[\xD6\xD0\xCE\xC4]\r\n"                // [中文]
                                 "\xC3\xFB\xD7\xD6=\xB1\xA6\xB1\xA6\r\n" // 名字=宝宝
                                 "[Open\r\n"
                                 "Key=no closing bracket\r\n");

TEST_F(IniFileTest, ReadsStringsByTheProfileRules)
{
    test::writeFile(path(), kSample);
    const IniFile ini(path());
    const QString def = QStringLiteral("<default>");
    const struct {
        const char *section;
        const char *key;
        QString expected;
    } cases[] = {
        {"General", "UserName", QStringLiteral("Alice")},
        {"GENERAL", "username", QStringLiteral("Alice")},
        {" General ", " UserName ", QStringLiteral("Alice")},
        {"General", "Empty", QString()},
        {"General", "Blanks", QString()},
        {"General", "Missing", def},
        {"Nowhere", "UserName", def},
        {"General", "NoEquals line", def},
        {"General", ";Hidden", def},
        {"General", "Dup", QStringLiteral("first")},
        {"General", "Url", QStringLiteral("a=b")},
        {"General", "Other", def}, // only the first General counts
        {"", "Orphan", def},
        {"Spaced", "key", QStringLiteral("v")},
        {"中文", "名字", QStringLiteral("宝宝")},
        {"Open", "Key", QStringLiteral("no closing bracket")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(ini.readString(section, key, def), c.expected);
        EXPECT_EQ(ini.hasKey(section, key), c.expected != def);
    }
}

TEST_F(IniFileTest, ReadsOnlyDecimalIntegers)
{
    test::writeFile(path(), kSample);
    const IniFile ini(path());
    const struct {
        const char *key;
        int expected;
    } cases[] = {
        {"Count", 42},
        {"Neg", -17},
        {"Plus", 5},
        {"Zeros", 7},
        {"Suffix", -1},
        {"Hex", -1},
        {"Inner", -1},
        {"Sign", -1},
        {"Empty", -1},
        {"Blanks", -1},
        {"UserName", -1},
        {"Missing", -1},
        {"Over", -1},
        {"Under", -1},
        {"Huge", -1},
        {"Max", std::numeric_limits<int>::max()},
        {"Min", std::numeric_limits<int>::min()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.readInt(QStringLiteral("general"), QString::fromUtf8(c.key), -1), c.expected);
    }
}

TEST_F(IniFileTest, RewritingAKeyChangesOnlyItsValue)
{
    test::writeFile(path(), kSample);
    IniFile ini(path());

    ASSERT_TRUE(ini.writeString(QStringLiteral("general"), QStringLiteral("username"), QStringLiteral("Bob")));
    QByteArray expected = kSample;
    expected.replace(bytes("  UserName = Alice \t\r\n"), bytes("  UserName = Bob\r\n"));
    EXPECT_EQ(readRaw(path()), expected);

    ASSERT_TRUE(ini.writeString(QStringLiteral("General"), QStringLiteral("Dup"), QString()));
    expected.replace(bytes("Dup=first\r\n"), bytes("Dup=\r\n"));
    EXPECT_EQ(readRaw(path()), expected);

    const IniFile reread(path());
    EXPECT_EQ(reread.readString(QStringLiteral("General"), QStringLiteral("UserName")), QStringLiteral("Bob"));
    EXPECT_EQ(reread.readString(QStringLiteral("General"), QStringLiteral("Dup"), QStringLiteral("<default>")),
              QString());
}

TEST_F(IniFileTest, AddsKeysAfterTheLastKeyOfTheirSection)
{
    const struct {
        const char *name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"after last key, before blank line and comment", bytes("[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n"),
         bytes("[A]\r\nx=1\r\nKey=V\r\n; note\r\n\r\n[B]\r\ny=2\r\n")},
        {"empty section", bytes("[A]\n[B]\ny=2\n"), bytes("[A]\nKey=V\n[B]\ny=2\n")},
        {"no final line end", bytes("[A]\r\nx=1"), bytes("[A]\r\nx=1\r\nKey=V\r\n")},
        {"header is the last line", bytes("[A]"), bytes("[A]\r\nKey=V\r\n")},
        {"first of two sections of a name", bytes("[A]\nx=1\n[a]\nz=3\n"), bytes("[A]\nx=1\nKey=V\n[a]\nz=3\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(path(), c.before);
        IniFile ini(path());
        ASSERT_TRUE(ini.writeString(QStringLiteral("a"), QStringLiteral("Key"), QStringLiteral("V")));
        EXPECT_EQ(readRaw(path()), c.after);
        EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("key")), QStringLiteral("V"));
    }
}

TEST_F(IniFileTest, AppendsNewSectionsAtTheEnd)
{
    const struct {
        const char *name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"new file", QByteArray(), bytes("[New]\r\nKey=V\r\n")},
        {"CR LF file", bytes("[A]\r\nx=1\r\n"), bytes("[A]\r\nx=1\r\n\r\n[New]\r\nKey=V\r\n")},
        {"LF file", bytes("[A]\nx=1\n"), bytes("[A]\nx=1\n\n[New]\nKey=V\n")},
        {"ends in a blank line", bytes("[A]\nx=1\n\n"), bytes("[A]\nx=1\n\n[New]\nKey=V\n")},
        {"no final line end", bytes("[A]\nx=1"), bytes("[A]\nx=1\n\n[New]\nKey=V\n")},
        {"keys only", bytes("x=1"), bytes("x=1\r\n\r\n[New]\r\nKey=V\r\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        if (!c.before.isNull()) {
            test::writeFile(path(), c.before);
        }
        IniFile ini(path());
        ASSERT_TRUE(ini.writeString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("V")));
        EXPECT_EQ(readRaw(path()), c.after);
    }
}

TEST_F(IniFileTest, StoresGbkOnDisk)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("中文"), QStringLiteral("名字"), QStringLiteral("宝宝")));
    EXPECT_EQ(readRaw(path()), bytes("[\xD6\xD0\xCE\xC4]\r\n\xC3\xFB\xD7\xD6=\xB1\xA6\xB1\xA6\r\n"));
    EXPECT_EQ(IniFile(path()).readString(QStringLiteral("中文"), QStringLiteral("名字")), QStringLiteral("宝宝"));
}

TEST_F(IniFileTest, WritesAndReadsIntegers)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeInt(QStringLiteral("Grid"), QStringLiteral("Width"), -120));
    ASSERT_TRUE(ini.writeInt(QStringLiteral("Grid"), QStringLiteral("Height"), 480));
    const IniFile reread(path());
    EXPECT_EQ(reread.readInt(QStringLiteral("grid"), QStringLiteral("width"), 0), -120);
    EXPECT_EQ(reread.readInt(QStringLiteral("grid"), QStringLiteral("height"), 0), 480);
}

TEST_F(IniFileTest, WritingStartsFromTheFileOnDisk)
{
    test::writeFile(path(), bytes("[A]\nx=1\n"));
    IniFile ini(path());
    test::writeFile(path(), bytes("[A]\nx=1\ny=changed elsewhere\n"));

    EXPECT_FALSE(ini.hasKey(QStringLiteral("A"), QStringLiteral("y")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
    EXPECT_EQ(readRaw(path()), bytes("[A]\nx=2\ny=changed elsewhere\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("y")), QStringLiteral("changed elsewhere"));
}

TEST_F(IniFileTest, ReloadRereadsTheFile)
{
    test::writeFile(path(), bytes("[A]\nx=1\n"));
    IniFile ini(path());
    test::writeFile(path(), bytes("[A]\nx=2\n"));
    EXPECT_EQ(ini.readInt(QStringLiteral("A"), QStringLiteral("x"), 0), 1);
    ini.reload();
    EXPECT_EQ(ini.readInt(QStringLiteral("A"), QStringLiteral("x"), 0), 2);
    QFile::remove(path());
    ini.reload();
    EXPECT_FALSE(ini.hasKey(QStringLiteral("A"), QStringLiteral("x")));
}

TEST_F(IniFileTest, RefusesWhatItCannotWriteAndLeavesTheFileAlone)
{
    const QString missingDir = m_dir.filePath(QStringLiteral("no/such/dir/Config.ini"));
    IniFile nowhere(missingDir);
    EXPECT_FALSE(nowhere.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")));
    EXPECT_FALSE(QFile::exists(missingDir));

    const QByteArray original = bytes("[A]\r\nx=1\r\n");
    test::writeFile(path(), original);
    IniFile ini(path());
    const struct {
        const char *section;
        const char *key;
        const char *value;
    } refused[] = {
        {"A", "x", "two\r\nlines"}, {"A", "x", "line\nbreak"}, {"A", "", "v"},   {"A", "k=ey", "v"},
        {"A", "[k", "v"},           {"A", ";k", "v"},          {"A]", "k", "v"}, {"A\n", "k", "v"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "=" + c.value);
        EXPECT_FALSE(
            ini.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)));
        EXPECT_EQ(readRaw(path()), original);
    }
}

TEST_F(IniFileTest, OddFilesLoadWithoutHarm)
{
    const QByteArray bigValue(4 * 1024 * 1024, 'x');
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"empty", QByteArray()},
        {"garbage and NULs", bytes("\0\xFF\xFE[\x81\0=\xB1\n\0\0=\r\r\n[A\0]\n\x80\x80\xFF=\n")},
        {"lines without =", bytes("[A]\nfoo\nbar\n")},
        {"several megabytes", bytes("[Big]\nValue=") + bigValue + bytes("\n")},
        {"UTF-8 BOM", bytes("\xEF\xBB\xBF[A]\nx=1\n")},
        {"only line ends", bytes("\r\n\n\r\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(path(), c.content);
        IniFile ini(path());
        EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("missing"), QStringLiteral("d")),
                  QStringLiteral("d"));
        ASSERT_TRUE(ini.writeString(QStringLiteral("Z"), QStringLiteral("k"), QStringLiteral("v")));
        EXPECT_TRUE(readRaw(path()).startsWith(c.content));
        EXPECT_EQ(IniFile(path()).readString(QStringLiteral("Z"), QStringLiteral("k")), QStringLiteral("v"));
    }

    test::writeFile(path(), bytes("[Big]\nValue=") + bigValue + bytes("\n"));
    EXPECT_EQ(IniFile(path()).readString(QStringLiteral("Big"), QStringLiteral("Value")).size(), bigValue.size());
}

TEST_F(IniFileTest, ANewFileIsItsOwnersAloneAndAnExistingOneKeepsItsRights)
{
    const auto mode = [](const QString &file) {
        return QFile::permissions(file) &
               (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    };
    IniFile fresh(path());
    ASSERT_TRUE(fresh.writeString(QStringLiteral("DB_Server"), QStringLiteral("host"), QStringLiteral("x")));
    EXPECT_EQ(mode(path()), QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(path()) & QFileDevice::ReadOwner);

    // A studio that shares its Config.ini with its group keeps it shared.
    const QString shared = path(QStringLiteral("Shared.ini"));
    {
        QFile file(shared);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[a]\r\nb=1\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    IniFile existing(shared);
    ASSERT_TRUE(existing.writeString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("2")));
    EXPECT_EQ(mode(shared), QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}

} // namespace
} // namespace sd
