#include "studiodesk/settings/configtext.h"

#include "common/inifile.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/settings/serversettings.h"
#include "tests/support/configfile.h"

#include <gtest/gtest.h>

namespace {

using sd::IniFile;
using sd::settings::configTextRefusal;
using sd::settings::ServerSettings;
using sd::settings::TextEcho;

TEST(ConfigText, AcceptsWhatTheFileKeepsAsTyped)
{
    const struct {
        QString text;
        qsizetype maxBytes;
    } cases[] = {
        {QString(), 16},
        {QStringLiteral("192.168.100.200:"), 16}, // sixteen Latin characters: the whole block
        {QStringLiteral("摄影工作室管理员"), 16}, // eight Chinese characters: sixteen bytes
        {QStringLiteral("a摄影工作室管理b"), 16},
        {QStringLiteral("studio?"), 16}, // a question mark of its own
        {QStringLiteral("€ 价格"), 16},  // the euro sign is one byte in GBK
        {QString(259, QLatin1Char('x')), sd::kConfigTextBytes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(configTextRefusal(QStringLiteral("IP地址"), c.text, c.maxBytes), QString());
    }
}

TEST(ConfigText, RefusesWithAMessageNamingTheFieldAndTheLimit)
{
    const struct {
        QString field;
        QString text;
        qsizetype maxBytes;
        TextEcho echo;
        QString expected;
    } cases[] = {
        // Nine Chinese characters fit a 16-character box but not a 16-byte value.
        {QStringLiteral("IP地址"), QStringLiteral("摄影工作室服务器甲"), 16, TextEcho::Shown,
         QStringLiteral("IP地址最多16个字节（中文字符占2个字节），现在是18个字节")},
        // Cut at 16 bytes this one would end in half a character.
        {QStringLiteral("用户名"), QStringLiteral("a摄影工作室管理员"), 16, TextEcho::Shown,
         QStringLiteral("用户名最多16个字节（中文字符占2个字节），现在是17个字节")},
        {QStringLiteral("设置密码"), QStringLiteral("abcdefghijklmnopq"), 16, TextEcho::Masked,
         QStringLiteral("设置密码最多16个字节（中文字符占2个字节），现在是17个字节")},
        {QStringLiteral("联系地址"), QString(130, QChar(0x8DEF)), sd::kConfigTextBytes, TextEcho::Shown,
         QStringLiteral("联系地址最多259个字节（中文字符占2个字节），现在是260个字节")},
        {QStringLiteral("公司名称"), QStringLiteral("小虎😀摄影"), sd::kConfigTextBytes, TextEcho::Shown,
         QStringLiteral("公司名称中的字符“😀”无法保存到配置文件，请删除或换用其他字符")},
        // The character is named before the length: cutting would not help.
        {QStringLiteral("用户名"), QStringLiteral("管理员😀管理员😀管理员"), 16, TextEcho::Shown,
         QStringLiteral("用户名中的字符“😀”无法保存到配置文件，请删除或换用其他字符")},
        // A password's characters are never repeated on the screen.
        {QStringLiteral("密码"), QStringLiteral("pw😀"), 16, TextEcho::Masked,
         QStringLiteral("密码中有无法保存到配置文件的字符，请删除或换用其他字符")},
        {QStringLiteral("联系电话"), QStringLiteral("021\n5550"), sd::kConfigTextBytes, TextEcho::Shown,
         QStringLiteral("联系电话不能含有换行符等控制字符")},
        {QStringLiteral("公司网址"), QStringLiteral("web\tsite"), sd::kConfigTextBytes, TextEcho::Shown,
         QStringLiteral("公司网址不能含有换行符等控制字符")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(configTextRefusal(c.field, c.text, c.maxBytes, c.echo), c.expected);
    }
}

class ServerRefusal : public sd::test::ConfigFileTest {};

TEST_F(ServerRefusal, NamesTheFirstValueInTheDialogsOrder)
{
    using Field = ServerSettings::Field;
    const QString nineChinese = QStringLiteral("摄影工作室服务器甲");
    const struct {
        const char *what;
        void (*change)(ServerSettings &, const QString &);
        Field field;
        QString caption;
    } cases[] = {
        {"host", [](ServerSettings &s, const QString &v) { s.host = v; }, Field::Host, QStringLiteral("IP地址")},
        {"database", [](ServerSettings &s, const QString &v) { s.databaseName = v; }, Field::DatabaseName,
         QStringLiteral("数据库名称")},
        {"user", [](ServerSettings &s, const QString &v) { s.userName = v; }, Field::UserName,
         QStringLiteral("用户名")},
        {"password", [](ServerSettings &s, const QString &v) { s.password = v; }, Field::Password,
         QStringLiteral("密码")},
        {"guard", [](ServerSettings &s, const QString &v) { s.setupPassword = v; }, Field::SetupPassword,
         QStringLiteral("设置密码")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ServerSettings s;
        c.change(s, nineChinese);
        std::optional<ServerSettings::Refusal> refused = s.refusal();
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->field, c.field);
        EXPECT_EQ(refused->message, c.caption + QStringLiteral("最多16个字节（中文字符占2个字节），现在是18个字节"));

        // Each value refused is refused for itself: the first one in the dialog's order
        // is named, whatever comes after it.
        ServerSettings both = s;
        both.setupPassword = QStringLiteral("guard😀");
        refused = both.refusal();
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->field, c.field);
    }
}

TEST_F(ServerRefusal, WhatItAcceptsComesBackFromTheFileUnchanged)
{
    ServerSettings s;
    s.host = QStringLiteral("工作室服务器");
    s.databaseName = QStringLiteral("小虎摄影数据库");
    s.userName = QStringLiteral("摄影工作室管理员");
    s.password = QStringLiteral("p@ss;word'16char");
    s.setupPassword = QStringLiteral("守护密码?");
    ASSERT_FALSE(s.refusal().has_value());
    IniFile ini(path());
    ASSERT_TRUE(s.save(ini));
    const ServerSettings back = ServerSettings::read(IniFile(path()));
    EXPECT_EQ(back.host, s.host);
    EXPECT_EQ(back.databaseName, s.databaseName);
    EXPECT_EQ(back.userName, s.userName);
    EXPECT_EQ(back.password, s.password);
    EXPECT_EQ(back.setupPassword, s.setupPassword);

    // One byte more, and save would have cut it, or left a '?' in place of a character.
    const QString wider[] = {s.userName + QLatin1Char('x'), QStringLiteral("a") + s.userName,
                             QStringLiteral("服务器😀")};
    for (const QString &text : wider) {
        SCOPED_TRACE(text.toStdString());
        ServerSettings changed = s;
        changed.userName = text;
        ASSERT_TRUE(changed.refusal().has_value());
        IniFile other(pathOf(QStringLiteral("other.ini")));
        ASSERT_TRUE(changed.save(other));
        EXPECT_NE(ServerSettings::read(IniFile(pathOf(QStringLiteral("other.ini")))).userName, text);
    }
}

TEST_F(ServerRefusal, PasswordMessagesNeverShowTheirCharacters)
{
    for (const auto field : {&ServerSettings::password, &ServerSettings::setupPassword}) {
        ServerSettings s;
        s.*field = QStringLiteral("秘😀");
        const std::optional<ServerSettings::Refusal> refused = s.refusal();
        ASSERT_TRUE(refused.has_value());
        EXPECT_FALSE(refused->message.contains(QStringLiteral("😀"))) << refused->message.toStdString();
        EXPECT_FALSE(refused->message.contains(QStringLiteral("秘"))) << refused->message.toStdString();
    }
}

} // namespace
