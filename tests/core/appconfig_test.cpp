#include "studiodesk/core/appconfig.h"

#include "common/gbk.h"
#include "common/inifile.h"
#include "studiodesk/core/credential.h"
#include "tests/support/configfile.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

namespace {

using sd::AppConfig;
using sd::IniFile;
using sd::data::Engine;

void expectSameConfig(const AppConfig &a, const AppConfig &b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.address, b.address);
    EXPECT_EQ(a.tel, b.tel);
    EXPECT_EQ(a.fax, b.fax);
    EXPECT_EQ(a.web, b.web);
    EXPECT_EQ(a.logo, b.logo);
    EXPECT_EQ(a.banner, b.banner);
    EXPECT_EQ(a.bmp, b.bmp);
    EXPECT_EQ(a.DEFAULT_PRINT, b.DEFAULT_PRINT);
    EXPECT_EQ(a.picfilepath, b.picfilepath);
    EXPECT_EQ(a.IS_PRINT, b.IS_PRINT);
    EXPECT_EQ(a.IS_TURBO, b.IS_TURBO);
    EXPECT_EQ(a.warning_date1, b.warning_date1);
    EXPECT_EQ(a.warning_date2, b.warning_date2);
    EXPECT_EQ(a.birthday_days, b.birthday_days);
    EXPECT_EQ(a.backup_folder, b.backup_folder);
    EXPECT_EQ(a.backup_keep, b.backup_keep);
    EXPECT_EQ(a.backup_auto, b.backup_auto);
}

using AppConfigFile = sd::test::ConfigFileTest;

TEST_F(AppConfigFile, MissingFileGivesTheDefaults)
{
    const AppConfig d = AppConfig::defaults();
    // No studio is built in: a new workstation prints no one's particulars.
    for (const QString *studio : {&d.name, &d.address, &d.tel, &d.fax, &d.web, &d.logo, &d.banner})
        EXPECT_EQ(*studio, QString());
    EXPECT_EQ(d.bmp, QString());
    EXPECT_EQ(d.DEFAULT_PRINT, QString());
    EXPECT_EQ(d.picfilepath, QStringLiteral("null"));
    EXPECT_EQ(d.IS_PRINT, 0);
    EXPECT_EQ(d.IS_TURBO, 0);
    EXPECT_EQ(d.warning_date1, 5);
    EXPECT_EQ(d.warning_date2, 10);
    EXPECT_EQ(d.birthday_days, 14);
    // Backups on from the first start, the newest 14 kept, in the default folder.
    EXPECT_EQ(d.backup_auto, 1);
    EXPECT_EQ(d.backup_keep, 14);
    EXPECT_EQ(d.backup_folder, QString());

    expectSameConfig(sd::readAppConfig(IniFile(path())), d);
    expectSameConfig(sd::readAppConfig(write(QString())), d);
    expectSameConfig(sd::appConfig(), d);
}

TEST_F(AppConfigFile, EveryKeyIsReadWhateverTheCaseOfItsSection)
{
    const IniFile ini = write(QStringLiteral("[COMPANY]\r\n"
                                             "name=光影摄影\r\n"
                                             "address=人民路1号\r\n"
                                             "tel=010-1234\r\n"
                                             "web=http://studio.example/\r\n"
                                             "Fax=010-1235\r\n"
                                             "LOGO=标志.png\r\n"
                                             "banner=/srv/studio/横幅.jpg\r\n"
                                             "[Wallpaper]\r\n"
                                             "bmp=C:\\wall.bmp\r\n"
                                             "[printer]\r\n"
                                             "IS_PRINT=1\r\n"
                                             "IS_TURBO=1\r\n"
                                             "DEFAULT_PRINT=EPSON L805\r\n"
                                             "[In_Queue]\r\n"
                                             "warning_date1=3\r\n"
                                             "warning_date2=14\r\n"
                                             "[LOCAL]\r\n"
                                             "picfilepath=D:\\photos\r\n"));

    const AppConfig c = sd::readAppConfig(ini);
    EXPECT_EQ(c.name, QStringLiteral("光影摄影"));
    EXPECT_EQ(c.address, QStringLiteral("人民路1号"));
    EXPECT_EQ(c.tel, QStringLiteral("010-1234"));
    EXPECT_EQ(c.web, QStringLiteral("http://studio.example/"));
    EXPECT_EQ(c.fax, QStringLiteral("010-1235"));
    EXPECT_EQ(c.logo, QStringLiteral("标志.png"));
    EXPECT_EQ(c.banner, QStringLiteral("/srv/studio/横幅.jpg"));
    EXPECT_EQ(c.bmp, QStringLiteral("C:\\wall.bmp"));
    EXPECT_EQ(c.IS_PRINT, 1);
    EXPECT_EQ(c.IS_TURBO, 1);
    EXPECT_EQ(c.DEFAULT_PRINT, QStringLiteral("EPSON L805"));
    EXPECT_EQ(c.warning_date1, 3);
    EXPECT_EQ(c.warning_date2, 14);
    EXPECT_EQ(c.picfilepath, QStringLiteral("D:\\photos"));
}

TEST_F(AppConfigFile, NonNumericIntegersAndMissingKeysTakeTheirDefaults)
{
    const IniFile ini = write(QStringLiteral("[in_queue]\n"
                                             "warning_date1=abc\n"
                                             "[Printer]\n"
                                             "IS_PRINT=yes\n"
                                             "[company]\n"
                                             "name=\n"
                                             "[local]\n"));

    const AppConfig c = sd::readAppConfig(ini);
    EXPECT_EQ(c.warning_date1, 5);
    EXPECT_EQ(c.warning_date2, 10);
    EXPECT_EQ(c.IS_PRINT, 0);
    EXPECT_EQ(c.picfilepath, QStringLiteral("null"));
    // A key that is present keeps its value, even an empty one.
    EXPECT_EQ(c.name, QString());
    EXPECT_EQ(c.tel, QString());
}

TEST_F(AppConfigFile, TheCallListDaysAreHeldToNoneToAYear)
{
    const struct {
        const char *value;
        int expected;
    } cases[] = {{"30", 30}, {"0", 0}, {"366", 366}, {"367", 366}, {"-5", 0}, {"abc", 14}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const IniFile ini = write(QStringLiteral("[in_queue]\nbirthday_days=%1\n").arg(QLatin1String(c.value)));
        EXPECT_EQ(sd::readAppConfig(ini).birthday_days, c.expected);
    }
}

// A slot of 0 hours would never ask about a double booking, one of -3 or of days always.
TEST_F(AppConfigFile, TheShootingSlotIsHeldToOneToTwelveHours)
{
    const struct {
        const char *value;
        int expected;
    } cases[] = {{"3", 3}, {"1", 1}, {"12", 12}, {"0", 1}, {"-3", 1}, {"48", 12}, {"abc", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const IniFile ini = write(QStringLiteral("[calendar]\nslot_hours=%1\n").arg(QLatin1String(c.value)));
        EXPECT_EQ(sd::readAppConfig(ini).slot_hours, c.expected);
    }
}

TEST_F(AppConfigFile, TheBackupKeysAreReadAndTheKeptCountHeldToOneToAYear)
{
    const struct {
        const char *keys;
        int keep;
        int automatic;
        const char *folder;
    } cases[] = {
        {"keep=30\nauto=0\nfolder=/srv/备份\n", 30, 0, "/srv/备份"},
        {"keep=0\n", 1, 1, ""}, // none kept would delete the backup just written
        {"keep=9999\nauto=2\n", 365, 1, ""},
        {"keep=abc\nauto=abc\n", 14, 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        const AppConfig read = sd::readAppConfig(write(QStringLiteral("[Backup]\n") + QString::fromUtf8(c.keys)));
        EXPECT_EQ(read.backup_keep, c.keep);
        EXPECT_EQ(read.backup_auto, c.automatic);
        EXPECT_EQ(read.backup_folder, QString::fromUtf8(c.folder));
    }
}

TEST_F(AppConfigFile, LongTextIsCutOnACharacterBoundary)
{
    const QString longName(150, QChar(u'影')); // 300 GBK bytes
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("company"), QStringLiteral("name"), longName));
    ASSERT_TRUE(ini.writeString(QStringLiteral("company"), QStringLiteral("address"), QLatin1Char('A') + longName));
    ini.reload();

    const AppConfig c = sd::readAppConfig(ini);
    // 259 bytes would end in half a character, so 129 characters (258 bytes) remain.
    EXPECT_EQ(c.name, longName.left(129));
    EXPECT_EQ(sd::gbk::byteLength(c.name), 258);
    // With one ASCII byte in front the boundary falls exactly on the limit.
    EXPECT_EQ(c.address, QLatin1Char('A') + longName.left(129));
    EXPECT_EQ(sd::gbk::byteLength(c.address), 259);
}

TEST_F(AppConfigFile, CredentialsRoundTripThroughConfigIni)
{
    IniFile ini(path());
    const QString section = QStringLiteral("DB_Server");
    // The settings dialog writes the lower-case key names.
    ASSERT_TRUE(ini.writeString(section, QStringLiteral("host"), sd::encodeCredential(QStringLiteral("192.168.1.20"))));
    ASSERT_TRUE(ini.writeString(section, QStringLiteral("username"), sd::encodeCredential(QStringLiteral("studio"))));
    ASSERT_TRUE(ini.writeString(section, QStringLiteral("password"), sd::encodeCredential(QStringLiteral("口令pw"))));
    ASSERT_TRUE(
        ini.writeString(section, QStringLiteral("DatabaseName"), sd::encodeCredential(QStringLiteral("photo.db"))));
    ini.reload();

    const sd::data::ConnectionSettings s = sd::readConnectionSettings(ini);
    EXPECT_EQ(s.host, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(s.userName, QStringLiteral("studio"));
    EXPECT_EQ(s.password, QStringLiteral("口令pw"));
    EXPECT_EQ(s.databaseName, QStringLiteral("photo.db"));
    EXPECT_EQ(s.engine, Engine::Sqlite);
    EXPECT_EQ(s.port, sd::data::kDefaultPostgresPort);
}

TEST_F(AppConfigFile, MissingOrPlainCredentialsReadAsEmpty)
{
    const IniFile ini = write(QStringLiteral("[DB_Server]\nUserName=sa\nPassword=\n"));
    const sd::data::ConnectionSettings s = sd::readConnectionSettings(ini);
    EXPECT_EQ(s.host, QString());
    EXPECT_EQ(s.userName, QString());
    EXPECT_EQ(s.password, QString());
    EXPECT_EQ(s.databaseName, QString());
}

TEST_F(AppConfigFile, EngineAndPortKeys)
{
    const struct {
        const char *lines;
        Engine engine;
        int port;
    } cases[] = {
        {"", Engine::Sqlite, 5432},
        {"Engine=sqlite\n", Engine::Sqlite, 5432},
        {"Engine=postgresql\nPort=6543\n", Engine::PostgreSql, 6543},
        {"engine=PostgreSQL\nport= 15432 \n", Engine::PostgreSql, 15432},
        // An unknown engine name stays on SQLite.
        {"Engine=oracle\n", Engine::Sqlite, 5432},
        {"Engine=postgresql\nPort=fast\n", Engine::PostgreSql, 5432},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        const IniFile ini = write(QStringLiteral("[DB_Server]\n") + QString::fromLatin1(c.lines));
        const sd::data::ConnectionSettings s = sd::readConnectionSettings(ini);
        EXPECT_EQ(s.engine, c.engine);
        EXPECT_EQ(s.port, c.port);
    }
}

const sd::idea::Key kOldKey = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                               0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
const sd::idea::Key kNewKey = {0xA5, 0x5A, 0x00, 0xFF, 0x11, 0xEE, 0x22, 0xDD,
                               0x33, 0xCC, 0x44, 0xBB, 0x55, 0xAA, 0x66, 0x99};

TEST_F(AppConfigFile, ServerValuesOfAnotherKeyAreNamed)
{
    const auto under = [](const sd::idea::Key &key, const char *text) {
        return sd::encodeCredential(QString::fromUtf8(text), key);
    };
    // A section partly rewritten under the new key, with the lower-case names the settings
    // dialog writes, an empty value and one typed in by hand.
    const IniFile mixed =
        write(QStringLiteral("[db_server]\n"
                             "DatabaseName=photo.db\n"
                             "host=%1\n"
                             "username=%2\n"
                             "password=\n"
                             "SetupPassword=%3\n"
                             "Engine=postgresql\n")
                  .arg(under(kOldKey, "192.168.1.20"), under(kNewKey, "studio"), under(kOldKey, "Guard")));
    EXPECT_EQ(sd::serverValuesUnderOtherKey(mixed, kNewKey),
              (QStringList{QStringLiteral("host"), QStringLiteral("SetupPassword")}));
    EXPECT_EQ(sd::serverValuesUnderOtherKey(mixed, kOldKey), QStringList{QStringLiteral("UserName")});

    // The section as the settings dialog writes it, every value under the old key: all five
    // are named under the new key or the built-in one, none under its own.
    IniFile whole(path());
    const QString section = QStringLiteral("DB_Server");
    for (const auto &[name, text] :
         {std::pair{"DatabaseName", "pebbledb"}, std::pair{"host", "db.studio"}, std::pair{"username", "studio"},
          std::pair{"password", "口令pw"}, std::pair{"SetupPassword", ""}})
        ASSERT_TRUE(whole.writeString(section, QString::fromUtf8(name), under(kOldKey, text)));
    whole.reload();
    const QStringList all{QStringLiteral("host"), QStringLiteral("UserName"), QStringLiteral("Password"),
                          QStringLiteral("DatabaseName"), QStringLiteral("SetupPassword")};
    EXPECT_EQ(sd::serverValuesUnderOtherKey(whole, kNewKey), all);
    EXPECT_EQ(sd::serverValuesUnderOtherKey(whole, sd::defaultCredentialKey()), all);
    EXPECT_EQ(sd::serverValuesUnderOtherKey(whole, kOldKey), QStringList());

    // No section at all: nothing to read, nothing of another key.
    EXPECT_EQ(sd::serverValuesUnderOtherKey(write(QStringLiteral("[company]\nname=光影摄影\n")), kNewKey),
              QStringList());
}

TEST_F(AppConfigFile, TheHintNamesTheFileTheKeyFileAndTheVariablesButNeverTheKey)
{
    const QString hint = sd::otherKeyHint(path());
    for (const QString &part :
         {path(), QStringLiteral("[DB_Server]"), QStringLiteral("/etc/studiodesk/credential.key"),
          QStringLiteral("STUDIODESK_CREDENTIAL_KEY、"), QStringLiteral("STUDIODESK_CREDENTIAL_KEY_FILE")})
        EXPECT_TRUE(hint.contains(part)) << part.toStdString();

    qputenv("STUDIODESK_CREDENTIAL_KEY", "1032547698BADCFE0123456789ABCDEF");
    const QString withKey = sd::otherKeyHint(path());
    qunsetenv("STUDIODESK_CREDENTIAL_KEY");
    EXPECT_EQ(withKey, hint);
    EXPECT_FALSE(withKey.contains(QStringLiteral("1032547698"), Qt::CaseInsensitive));

    // The path as the client's working folder gives it: the administrator is told where.
    EXPECT_TRUE(sd::otherKeyHint(QStringLiteral("Config.ini"))
                    .contains(QDir::current().filePath(QStringLiteral("Config.ini"))));
}

} // namespace
