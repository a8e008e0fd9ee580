#include "studiodesk/settings/systemsettings.h"

#include "common/gbk.h"
#include "common/inifile.h"
#include "studiodesk/core/appconfig.h"

#include <algorithm>

namespace sd::settings {

SystemSettings SystemSettings::fromConfig(const AppConfig &config)
{
    SystemSettings s;
    s.name = config.name;
    s.address = config.address;
    s.tel = config.tel;
    s.fax = config.fax;
    s.web = config.web;
    s.logo = config.logo;
    s.banner = config.banner;
    s.picfilepath = config.picfilepath;
    s.defaultPrint = config.DEFAULT_PRINT;
    s.isPrint = config.IS_PRINT != 0;
    s.birthdayDays = config.birthday_days;
    s.slotHours = config.slot_hours;
    s.backupAuto = config.backup_auto != 0;
    s.backupFolder = config.backup_folder;
    s.backupKeep = config.backup_keep;
    return s;
}

void SystemSettings::applyTo(AppConfig &config) const
{
    const auto held = [](const QString &text) { return gbk::cut(text, kConfigTextBytes); };
    config.name = held(name);
    config.address = held(address);
    config.tel = held(tel);
    config.fax = held(fax);
    config.web = held(web);
    config.logo = held(logo);
    config.banner = held(banner);
    config.DEFAULT_PRINT = held(defaultPrint);
    config.picfilepath = held(picfilepath);
    config.IS_PRINT = isPrint ? 1 : 0;
    config.birthday_days = std::clamp(birthdayDays, 0, kMaxBirthdayDays);
    config.slot_hours = std::clamp(slotHours, kMinSlotHours, kMaxSlotHours);
    config.backup_auto = backupAuto ? 1 : 0;
    config.backup_folder = held(backupFolder);
    config.backup_keep = std::clamp(backupKeep, 1, kMaxBackupsKept);
}

bool writeSystemSettings(IniFile &ini, const AppConfig &config)
{
    const QString company = QStringLiteral("company");
    const QString printer = QStringLiteral("Printer");
    const QString backup = QStringLiteral("backup");
    return ini.writeString(company, QStringLiteral("name"), config.name) &&
           ini.writeString(company, QStringLiteral("address"), config.address) &&
           ini.writeString(company, QStringLiteral("tel"), config.tel) &&
           ini.writeString(company, QStringLiteral("web"), config.web) &&
           ini.writeString(company, QStringLiteral("fax"), config.fax) &&
           ini.writeString(company, QStringLiteral("logo"), config.logo) &&
           ini.writeString(company, QStringLiteral("banner"), config.banner) &&
           ini.writeString(QStringLiteral("wallpaper"), QStringLiteral("bmp"), config.bmp) &&
           ini.writeString(printer, QStringLiteral("DEFAULT_PRINT"), config.DEFAULT_PRINT) &&
           ini.writeInt(printer, QStringLiteral("IS_PRINT"), config.IS_PRINT) &&
           ini.writeString(QStringLiteral("local"), QStringLiteral("picfilepath"), config.picfilepath) &&
           ini.writeInt(QStringLiteral("in_queue"), QStringLiteral("birthday_days"), config.birthday_days) &&
           ini.writeInt(QStringLiteral("calendar"), QStringLiteral("slot_hours"), config.slot_hours) &&
           ini.writeInt(backup, QStringLiteral("auto"), config.backup_auto) &&
           ini.writeString(backup, QStringLiteral("folder"), config.backup_folder) &&
           ini.writeInt(backup, QStringLiteral("keep"), config.backup_keep);
}

int preselectedPrinter(const QStringList &printers, const QString &wanted)
{
    for (qsizetype i = 0; i < printers.size(); ++i) {
        if (printers.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace sd::settings
