#pragma once

#include <QString>
#include <QStringList>

namespace sd {
struct AppConfig;
class IniFile;
} // namespace sd

// The workstation's own settings that the system settings dialog edits: the studio's
// particulars and pictures, the photo root and the receipt printer.
namespace sd::settings {

struct SystemSettings {
    QString name;
    QString address;
    QString tel;
    QString fax;
    QString web;
    QString logo; // picture files, as chosen; empty: none
    QString banner;
    QString picfilepath; // "null" stays "null": it is saved as shown
    QString defaultPrint;
    bool isPrint = false;
    int birthdayDays = 14; // the call list's days ahead
    int slotHours = 2;     // the shoot calendar's slot length, [calendar] slot_hours
    // The automatic backup, [backup] auto, folder (empty: the default folder) and keep.
    bool backupAuto = true;
    QString backupFolder;
    int backupKeep = 14;

    static SystemSettings fromConfig(const AppConfig &config);
    // Puts the values into `config` at once, each text cut to what Config.ini holds
    // (kConfigTextBytes), so the running program and the next start see the same. bmp
    // and the other fields stay.
    void applyTo(AppConfig &config) const;
};

// Writes the edited keys of `config` in this order: [company] name, address, tel, web,
// fax, logo, banner; [wallpaper] bmp as it was read at start-up; [Printer] DEFAULT_PRINT,
// IS_PRINT (0 or 1); [local] picfilepath; [in_queue] birthday_days; [calendar] slot_hours;
// [backup] auto (0 or 1), folder, keep. False when a key could not be written; the keys
// before it stay written.
bool writeSystemSettings(IniFile &ini, const AppConfig &config);

// The entry of `printers` to select for the saved printer `wanted`: the first one equal
// to it without regard to case; -1 when none is (a printer no longer installed).
int preselectedPrinter(const QStringList &printers, const QString &wanted);

} // namespace sd::settings
