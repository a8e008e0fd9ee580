#include "studiodesk/settings/serversettings.h"

#include "common/inifile.h"
#include "studiodesk/core/credential.h"
#include "tests/support/configfile.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using sd::IniFile;
using sd::data::Engine;
using sd::settings::ServerSettings;

class ServerSettingsFile : public sd::test::ConfigFileTest {
protected:
    // The key names of the file's lines, in file order.
    QStringList keys() const
    {
        QStringList out;
        const QStringList lines = content().split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            if (!line.startsWith(QLatin1Char('[')))
                out.append(line.section(QLatin1Char('='), 0, 0).trimmed());
        }
        return out;
    }
};

TEST_F(ServerSettingsFile, AMissingFileReadsAsEmptyValuesOnSqlite)
{
    const IniFile ini(path());
    EXPECT_EQ(ServerSettings::readSetupPassword(ini), QString());
    const ServerSettings s = ServerSettings::read(ini);
    EXPECT_EQ(s.host, QString());
    EXPECT_EQ(s.databaseName, QString());
    EXPECT_EQ(s.userName, QString());
    EXPECT_EQ(s.password, QString());
    EXPECT_EQ(s.setupPassword, QString());
    EXPECT_EQ(s.engine, Engine::Sqlite);
    EXPECT_EQ(s.port, 5432);
}

TEST_F(ServerSettingsFile, ReadsTheStartUpKeysWhateverTheirCase)
{
    write(QStringLiteral("[db_server]\r\nHOST=") + sd::encodeCredential(QStringLiteral("10.0.0.5")) +
          QStringLiteral("\r\nUserName=") + sd::encodeCredential(QStringLiteral("studio")) +
          QStringLiteral("\r\nPassword=") + sd::encodeCredential(QStringLiteral("p;w'd")) +
          QStringLiteral("\r\nDatabaseName=") + sd::encodeCredential(QStringLiteral("pebbledb")) +
          QStringLiteral("\r\nsetuppassword=") + sd::encodeCredential(QStringLiteral("guard")) +
          QStringLiteral("\r\nEngine=PostgreSQL\r\nPort=5433\r\n"));
    const IniFile ini(path());
    EXPECT_EQ(ServerSettings::readSetupPassword(ini), QStringLiteral("guard"));
    const ServerSettings s = ServerSettings::read(ini);
    EXPECT_EQ(s.host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(s.userName, QStringLiteral("studio"));
    EXPECT_EQ(s.password, QStringLiteral("p;w'd"));
    EXPECT_EQ(s.databaseName, QStringLiteral("pebbledb"));
    EXPECT_EQ(s.setupPassword, QStringLiteral("guard"));
    EXPECT_EQ(s.engine, Engine::PostgreSql);
    EXPECT_EQ(s.port, 5433);
}

TEST_F(ServerSettingsFile, SaveWritesTheKeysInOrderEncoded)
{
    ServerSettings s;
    s.host = QStringLiteral("db.studio");
    s.databaseName = QStringLiteral("pebbledb");
    s.userName = QStringLiteral("studio");
    s.password = QStringLiteral("pw");
    s.setupPassword = QString();
    s.engine = Engine::PostgreSql;
    s.port = 6543;
    IniFile ini(path());
    ASSERT_TRUE(s.save(ini));

    EXPECT_EQ(keys(), (QStringList{QStringLiteral("DatabaseName"), QStringLiteral("host"), QStringLiteral("username"),
                                   QStringLiteral("password"), QStringLiteral("SetupPassword"),
                                   QStringLiteral("Engine"), QStringLiteral("Port")}));
    const IniFile back(path());
    const QRegularExpression hex(QStringLiteral("^[0-9A-F]{32}$"));
    for (const char *key : {"DatabaseName", "host", "username", "password", "SetupPassword"}) {
        const QString value = back.readString(QStringLiteral("DB_Server"), QString::fromLatin1(key));
        EXPECT_TRUE(hex.match(value).hasMatch()) << key << " = " << value.toStdString();
    }
    EXPECT_EQ(back.readString(QStringLiteral("DB_Server"), QStringLiteral("Engine")), QStringLiteral("postgresql"));
    EXPECT_EQ(back.readString(QStringLiteral("DB_Server"), QStringLiteral("Port")), QStringLiteral("6543"));

    const ServerSettings r = ServerSettings::read(back);
    EXPECT_EQ(r.host, s.host);
    EXPECT_EQ(r.databaseName, s.databaseName);
    EXPECT_EQ(r.userName, s.userName);
    EXPECT_EQ(r.password, s.password);
    EXPECT_EQ(r.setupPassword, QString());
    EXPECT_EQ(r.engine, Engine::PostgreSql);
    EXPECT_EQ(r.port, 6543);
}

TEST_F(ServerSettingsFile, SaveReplacesTheMixedCaseKeysAndLeavesOtherLinesAlone)
{
    write(QStringLiteral("[company]\r\nname=光影\r\n[DB_Server]\r\nhost=\r\nUserName=old\r\nPassword=old\r\n"
                         "DatabaseName=\r\nEngine=sqlite\r\n[local]\r\npicfilepath=/photos\r\n"));
    ServerSettings s;
    s.userName = QStringLiteral("new");
    s.password = QStringLiteral("secret");
    IniFile ini(path());
    ASSERT_TRUE(s.save(ini));

    // One line per key: the existing lines took the new values (keeping their spelling),
    // the missing keys joined the end of the section.
    EXPECT_EQ(keys(),
              (QStringList{QStringLiteral("name"), QStringLiteral("host"), QStringLiteral("UserName"),
                           QStringLiteral("Password"), QStringLiteral("DatabaseName"), QStringLiteral("Engine"),
                           QStringLiteral("SetupPassword"), QStringLiteral("Port"), QStringLiteral("picfilepath")}));
    EXPECT_TRUE(content().contains(QStringLiteral("name=光影\r\n")));
    const ServerSettings r = ServerSettings::read(IniFile(path()));
    EXPECT_EQ(r.userName, QStringLiteral("new"));
    EXPECT_EQ(r.password, QStringLiteral("secret"));
}

TEST_F(ServerSettingsFile, ValuesKeepTheirFirstSixteenBytes)
{
    ServerSettings s;
    s.setupPassword = QStringLiteral("abcdefghijklmnopqrst"); // 20 Latin characters
    s.userName = QStringLiteral("摄影工作室管理员账号");      // 10 characters, 20 GBK bytes
    IniFile ini(path());
    ASSERT_TRUE(s.save(ini));

    const IniFile back(path());
    const QString guard = ServerSettings::readSetupPassword(back);
    EXPECT_EQ(guard, QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(ServerSettings::read(back).userName, QStringLiteral("摄影工作室管理员"));
    EXPECT_TRUE(sd::settings::setupPasswordAccepts(guard, QStringLiteral("abcdefghijklmnop")));
    EXPECT_FALSE(sd::settings::setupPasswordAccepts(guard, QStringLiteral("abcdefghijklmnopqrst")));
}

// A workstation's Config.ini from before its computer had a key of its own, under the
// built-in key: the dialog reads it, and saving it stores every value under the key in
// force, which a copy of the program with the built-in key no longer opens.
TEST_F(ServerSettingsFile, SavingMovesValuesOfTheBuiltInKeyToTheKeyInForce)
{
    const sd::idea::Key builtIn = sd::defaultCredentialKey();
    const sd::idea::Key installation = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                        0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    const std::pair<const char *, QString> values[] = {{"host", QStringLiteral("db.studio")},
                                                       {"UserName", QStringLiteral("studio")},
                                                       {"Password", QStringLiteral("角色密码")},
                                                       {"DatabaseName", QStringLiteral("pebbledb")},
                                                       {"SetupPassword", QStringLiteral("Guard")}};
    {
        IniFile ini(path());
        for (const auto &[key, value] : values)
            ASSERT_TRUE(ini.writeString(QStringLiteral("DB_Server"), QString::fromLatin1(key),
                                        sd::encodeCredential(value, builtIn)));
    }
    sd::setCredentialKey(installation);
    IniFile ini(path());
    const ServerSettings read = ServerSettings::read(ini);
    EXPECT_EQ(read.host, QStringLiteral("db.studio"));
    EXPECT_EQ(read.password, QStringLiteral("角色密码"));
    EXPECT_EQ(ServerSettings::readSetupPassword(ini), QStringLiteral("Guard"));
    ASSERT_TRUE(read.save(ini));

    const IniFile back(path());
    for (const auto &[key, value] : values) {
        const QString hex = back.readString(QStringLiteral("DB_Server"), QString::fromLatin1(key));
        EXPECT_EQ(sd::decodeCredential(hex, installation), value) << key;
        EXPECT_NE(sd::decodeCredential(hex, builtIn), value) << key;
    }
    sd::setCredentialKey(std::nullopt);
}

TEST(SetupPassword, MustMatchExactly)
{
    using sd::settings::setupPasswordAccepts;
    EXPECT_TRUE(setupPasswordAccepts(QString(), QString()));
    EXPECT_FALSE(setupPasswordAccepts(QString(), QStringLiteral(" ")));
    EXPECT_TRUE(setupPasswordAccepts(QStringLiteral("Guard"), QStringLiteral("Guard")));
    EXPECT_FALSE(setupPasswordAccepts(QStringLiteral("Guard"), QStringLiteral("guard")));
    EXPECT_FALSE(setupPasswordAccepts(QStringLiteral("Guard"), QStringLiteral("Guard ")));
    EXPECT_FALSE(setupPasswordAccepts(QStringLiteral("Guard"), QString()));
}

TEST_F(ServerSettingsFile, AFileThatCannotBeWrittenIsReported)
{
    IniFile ini(path() + QStringLiteral("/no/such/folder/Config.ini"));
    EXPECT_FALSE(ServerSettings().save(ini));
}

} // namespace
