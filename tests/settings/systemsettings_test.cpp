#include "studiodesk/settings/systemsettings.h"

#include "common/gbk.h"
#include "common/inifile.h"
#include "studiodesk/core/appconfig.h"
#include "tests/support/configfile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using sd::AppConfig;
using sd::IniFile;
using sd::settings::SystemSettings;

class SystemSettingsFile : public sd::test::ConfigFileTest {
protected:
    // The file's lines without their line ends and empty lines.
    QStringList lines() const
    {
        QStringList all = content().split(QLatin1Char('\n'));
        for (QString &l : all)
            l = l.trimmed();
        all.removeAll(QString());
        return all;
    }
};

TEST_F(SystemSettingsFile, WritesTheKeysInTheirOrderWithBmpAndNullAsRead)
{
    // A Config.ini without bmp or picfilepath: the values read are "" and "null".
    write(QStringLiteral("[in_queue]\r\nwarning_date1=7\r\n"));
    IniFile ini(path());
    AppConfig config = sd::readAppConfig(ini);
    ASSERT_EQ(config.picfilepath, QStringLiteral("null"));
    ASSERT_EQ(config.slot_hours, 2);  // no [calendar]: the default slot
    ASSERT_EQ(config.backup_auto, 1); // no [backup]: backups on, 14 kept, the default folder
    ASSERT_EQ(config.backup_keep, 14);

    SystemSettings s = SystemSettings::fromConfig(config);
    s.name = QStringLiteral("小天使儿童摄影");
    s.address = QString();
    s.defaultPrint = QStringLiteral("POS-58");
    s.isPrint = true;
    s.birthdayDays = 21;
    s.slotHours = 3;
    s.backupAuto = false;
    s.backupFolder = QStringLiteral("/srv/备份");
    s.backupKeep = 30;
    s.applyTo(config);
    ASSERT_TRUE(sd::settings::writeSystemSettings(ini, config));

    // New sections and keys land in the order written, after what the file held; a key
    // of a section the file held joins that section.
    EXPECT_EQ(lines(), (QStringList{
                           QStringLiteral("[in_queue]"),
                           QStringLiteral("warning_date1=7"),
                           QStringLiteral("birthday_days=21"),
                           QStringLiteral("[company]"),
                           QStringLiteral("name=小天使儿童摄影"),
                           QStringLiteral("address="),
                           QStringLiteral("tel="),
                           QStringLiteral("web="),
                           QStringLiteral("fax="),
                           QStringLiteral("logo="),
                           QStringLiteral("banner="),
                           QStringLiteral("[wallpaper]"),
                           QStringLiteral("bmp="),
                           QStringLiteral("[Printer]"),
                           QStringLiteral("DEFAULT_PRINT=POS-58"),
                           QStringLiteral("IS_PRINT=1"),
                           QStringLiteral("[local]"),
                           QStringLiteral("picfilepath=null"),
                           QStringLiteral("[calendar]"),
                           QStringLiteral("slot_hours=3"),
                           QStringLiteral("[backup]"),
                           QStringLiteral("auto=0"),
                           QStringLiteral("folder=/srv/备份"),
                           QStringLiteral("keep=30"),
                       }));
    const AppConfig read = sd::readAppConfig(IniFile(path()));
    EXPECT_EQ(read.slot_hours, 3);
    EXPECT_EQ(read.backup_auto, 0);
    EXPECT_EQ(read.backup_folder, QStringLiteral("/srv/备份"));
    EXPECT_EQ(read.backup_keep, 30);
}

TEST_F(SystemSettingsFile, TheStudiosParticularsAndPicturesComeBackAsWritten)
{
    // GBK on disk, read again as the next start reads it.
    write(QStringLiteral("[company]\r\nname=旧名\r\n"));
    IniFile ini(path());
    AppConfig config = sd::readAppConfig(ini);
    SystemSettings s = SystemSettings::fromConfig(config);
    s.name = QStringLiteral("小天使儿童摄影");
    s.address = QStringLiteral("上海市徐汇区漕溪北路88号");
    s.tel = QStringLiteral("021-6438 1234");
    s.fax = QStringLiteral("021-6438 1235");
    s.web = QStringLiteral("http://xiaotianshi.example/");
    s.logo = QStringLiteral("/home/影楼/标志.png");
    s.banner = QStringLiteral("横幅.jpg");
    s.applyTo(config);
    ASSERT_TRUE(sd::settings::writeSystemSettings(ini, config));

    QFile raw(path());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.contains(sd::gbk::encode(QStringLiteral("logo=/home/影楼/标志.png"))));
    EXPECT_FALSE(bytes.contains(QStringLiteral("影楼").toUtf8()));
    const SystemSettings back = SystemSettings::fromConfig(sd::readAppConfig(IniFile(path())));
    const std::pair<const char *, std::pair<QString, QString>> fields[] = {
        {"name", {back.name, s.name}},       {"address", {back.address, s.address}},
        {"tel", {back.tel, s.tel}},          {"fax", {back.fax, s.fax}},
        {"web", {back.web, s.web}},          {"logo", {back.logo, s.logo}},
        {"banner", {back.banner, s.banner}},
    };
    for (const auto &[key, values] : fields)
        EXPECT_EQ(values.first, values.second) << key;
    // One [company] section, the old name replaced in place.
    EXPECT_EQ(lines().count(QStringLiteral("[company]")), 1);
    EXPECT_EQ(lines().at(1), QStringLiteral("name=小天使儿童摄影"));
}

TEST_F(SystemSettingsFile, BmpIsWrittenBackAsReadAtStartUp)
{
    write(QStringLiteral("[wallpaper]\r\nbmp=花.bmp\r\n"));
    AppConfig config = sd::readAppConfig(IniFile(path()));
    // Someone changes the file while the program runs; the program's value wins.
    write(QStringLiteral("[wallpaper]\r\nbmp=other.bmp\r\n"));
    IniFile ini(path());
    ASSERT_TRUE(sd::settings::writeSystemSettings(ini, config));
    ini.reload();
    EXPECT_EQ(ini.readString(QStringLiteral("wallpaper"), QStringLiteral("bmp")), QStringLiteral("花.bmp"));
    EXPECT_EQ(lines().first(), QStringLiteral("[wallpaper]"));
}

TEST_F(SystemSettingsFile, AnUnwritableFileIsReported)
{
    IniFile ini(pathOf(QStringLiteral("missing/Config.ini")));
    EXPECT_FALSE(sd::settings::writeSystemSettings(ini, AppConfig::defaults()));
}

TEST(SystemSettings, ApplyingSetsTheEditedFieldsOnly)
{
    AppConfig config = AppConfig::defaults();
    config.bmp = QStringLiteral("wall.bmp");
    config.IS_PRINT = 7;
    config.warning_date1 = 3;
    SystemSettings s = SystemSettings::fromConfig(config);
    EXPECT_TRUE(s.isPrint);
    s.isPrint = false;
    s.picfilepath = QStringLiteral("/srv/photos");
    // Longer than Config.ini keeps: cut on a character boundary, as start-up would read it.
    s.name = QString(200, QChar(0x738B));
    s.applyTo(config);
    EXPECT_EQ(config.IS_PRINT, 0);
    EXPECT_EQ(config.picfilepath, QStringLiteral("/srv/photos"));
    EXPECT_EQ(config.name, QString(129, QChar(0x738B)));
    EXPECT_EQ(config.bmp, QStringLiteral("wall.bmp"));
    EXPECT_EQ(config.warning_date1, 3);
}

TEST(SystemSettings, PreselectsTheSavedPrinterWithoutRegardToCase)
{
    const QStringList installed = {QStringLiteral("HP_LaserJet"), QStringLiteral("pos-58"), QStringLiteral("POS-58"),
                                   QStringLiteral("收银机")};
    struct Case {
        QString wanted;
        int index;
    };
    const Case cases[] = {
        {QStringLiteral("HP_LaserJet"), 0},   {QStringLiteral("hp_laserjet"), 0},
        {QStringLiteral("POS-58"), 1}, // the first of two that differ in case only
        {QStringLiteral("收银机"), 3},        {QStringLiteral("Gone_Printer"), -1},
        {QStringLiteral("HP_LaserJet "), -1}, {QString(), -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sd::settings::preselectedPrinter(installed, c.wanted), c.index) << c.wanted.toStdString();
    EXPECT_EQ(sd::settings::preselectedPrinter({}, QStringLiteral("x")), -1);
}

} // namespace
