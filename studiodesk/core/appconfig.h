#pragma once

#include "studiodesk/core/credential.h"
#include "studiodesk/data/connectionsettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace sd {

class IniFile;

// Text values hold at most this many GBK bytes; longer values read from Config.ini are
// cut on a character boundary.
inline constexpr qsizetype kConfigTextBytes = 259;
// The most days the call list may look ahead: a whole year, a leap day included.
inline constexpr int kMaxBirthdayDays = 366;
// A shooting slot, in hours.
inline constexpr int kMinSlotHours = 1;
inline constexpr int kMaxSlotHours = 12;
// The most automatic backups a workstation may keep; more would fill a disk unseen.
inline constexpr int kMaxBackupsKept = 365;

// The values of Config.ini that the client keeps for its whole run. Field names follow
// the keys they come from.
struct AppConfig {
    // The studio's particulars, [company]: printed on the work order and every report.
    // No studio is built in: until the studio sets them they are empty, and the sheets
    // print their labels with nothing after them and no pictures.
    QString name;
    QString address;
    QString tel;
    QString fax;
    QString web;
    // Picture files the studio chose, in any format Qt reads: the logo and the banner
    // (the report's heading picture). A relative name is taken from the working folder,
    // where Config.ini lies. Empty: none.
    QString logo;
    QString banner;
    QString bmp;
    QString DEFAULT_PRINT;
    QString picfilepath;
    int IS_PRINT = 0;
    int IS_TURBO = 0;
    int warning_date1 = 5;
    int warning_date2 = 10;
    // How many days after today the call list (生日提醒) looks ahead, 0 to kMaxBirthdayDays.
    int birthday_days = 14;
    // [calendar]: the hours one shooting takes a photographer; a second shooting of the
    // same photographer closer than that is asked about; kMinSlotHours to kMaxSlotHours.
    int slot_hours = 2;
    // [backup]: the automatic backup at start-up. `folder` empty is the default folder
    // (`backups` beside a SQLite database, else beside Config.ini); `keep` is how many of
    // its backups stay, 1 to kMaxBackupsKept; `auto` 0 turns it off.
    QString backup_folder;
    int backup_keep = 14;
    int backup_auto = 1;

    // The values a missing Config.ini gives.
    static AppConfig defaults();
};

struct AppState {
    int staffDwid = 0;
    std::uint32_t rights = 0;
    QDateTime serverNow; // the server's clock, read once at start-up: the client's "today"
};

// Reads every key of the table with its default.
AppConfig readAppConfig(const IniFile &ini);
// The [DB_Server] values, decoded, with the plain Engine, Port, SSLMode and SSLRootCert
// keys. An SSLMode it does not know leaves settingsError set, which the connection
// reports instead of opening.
data::ConnectionSettings readConnectionSettings(const IniFile &ini);

// After the credential key changed, the [DB_Server] values written with the old one decode
// to garbage: the connection fails and the guard of the server settings refuses every
// password. These tell that case from a wrong setting, for the message that says what to do.
//
// The names of the encoded [DB_Server] values of `ini` that were evidently written under
// another key than `key` and the built-in key (readableUnderNoKnownKey), in the order host, UserName, Password,
// DatabaseName, SetupPassword, spelt so whatever their case in the file. Empty when none is.
QStringList serverValuesUnderOtherKey(const IniFile &ini, const idea::Key &key = credentialKey());
// The key the values of the [DB_Server] section of `ini` are read under: `key`, unless more
// of them read under the built-in key alone than under `key` alone (a Config.ini from
// before the installation had a key of its own); then the built-in key. Decided for the
// whole section, since a single value under the built-in key passes for one under `key`
// about once in 38.
idea::Key serverSectionKey(const IniFile &ini, const idea::Key &key = credentialKey());
// One encoded value of that section: under serverSectionKey, or under the other of the two
// when only that one reads it.
QString readServerValue(const IniFile &ini, const QString &name, const idea::Key &key = credentialKey());

// What to do about it, in Chinese, naming the Config.ini at `configPath`, the key's file
// and its variables; never the key or a decoded value. For a message of its own or as the
// lines after one.
QString otherKeyHint(const QString &configPath);

// The process-wide records.
AppConfig &appConfig();
AppState &appState();

} // namespace sd
