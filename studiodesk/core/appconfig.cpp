#include "studiodesk/core/appconfig.h"

#include "common/gbk.h"
#include "common/inifile.h"
#include "studiodesk/core/credential.h"

#include <QFileInfo>

#include <algorithm>

namespace sd {

namespace {

QString readText(const IniFile &ini, const QString &section, const QString &key, const QString &defaultValue)
{
    return gbk::cut(ini.readString(section, key, defaultValue), kConfigTextBytes);
}

} // namespace

AppConfig AppConfig::defaults()
{
    AppConfig c;
    c.name = QString();
    c.address = QString();
    c.tel = QString();
    c.fax = QString();
    c.web = QString();
    c.logo = QString();
    c.banner = QString();
    c.bmp = QString();
    c.DEFAULT_PRINT = QString();
    c.picfilepath = QStringLiteral("null");
    c.IS_PRINT = 0;
    c.IS_TURBO = 0;
    c.warning_date1 = 5;
    c.warning_date2 = 10;
    c.birthday_days = 14;
    c.slot_hours = 2;
    c.backup_folder = QString();
    c.backup_keep = 14;
    c.backup_auto = 1;
    return c;
}

AppConfig readAppConfig(const IniFile &ini)
{
    const AppConfig d = AppConfig::defaults();
    const QString company = QStringLiteral("company");
    const QString printer = QStringLiteral("Printer");
    const QString queue = QStringLiteral("in_queue");

    AppConfig c;
    c.name = readText(ini, company, QStringLiteral("name"), d.name);
    c.address = readText(ini, company, QStringLiteral("address"), d.address);
    c.tel = readText(ini, company, QStringLiteral("tel"), d.tel);
    c.fax = readText(ini, company, QStringLiteral("fax"), d.fax);
    c.web = readText(ini, company, QStringLiteral("web"), d.web);
    c.logo = readText(ini, company, QStringLiteral("logo"), d.logo);
    c.banner = readText(ini, company, QStringLiteral("banner"), d.banner);
    c.bmp = readText(ini, QStringLiteral("wallpaper"), QStringLiteral("bmp"), d.bmp);
    c.IS_PRINT = ini.readInt(printer, QStringLiteral("IS_PRINT"), d.IS_PRINT);
    c.IS_TURBO = ini.readInt(printer, QStringLiteral("IS_TURBO"), d.IS_TURBO);
    c.DEFAULT_PRINT = readText(ini, printer, QStringLiteral("DEFAULT_PRINT"), d.DEFAULT_PRINT);
    c.warning_date1 = ini.readInt(queue, QStringLiteral("warning_date1"), d.warning_date1);
    c.warning_date2 = ini.readInt(queue, QStringLiteral("warning_date2"), d.warning_date2);
    // A value typed into the file by hand outside the dialog's range is held to it.
    c.birthday_days =
        std::clamp(ini.readInt(queue, QStringLiteral("birthday_days"), d.birthday_days), 0, kMaxBirthdayDays);
    c.picfilepath = readText(ini, QStringLiteral("local"), QStringLiteral("picfilepath"), d.picfilepath);
    // A slot of none or of days would ask about every shooting or none.
    c.slot_hours = std::clamp(ini.readInt(QStringLiteral("calendar"), QStringLiteral("slot_hours"), d.slot_hours),
                              kMinSlotHours, kMaxSlotHours);
    const QString backup = QStringLiteral("backup");
    c.backup_folder = readText(ini, backup, QStringLiteral("folder"), d.backup_folder);
    c.backup_keep = std::clamp(ini.readInt(backup, QStringLiteral("keep"), d.backup_keep), 1, kMaxBackupsKept);
    c.backup_auto = ini.readInt(backup, QStringLiteral("auto"), d.backup_auto) != 0 ? 1 : 0;
    return c;
}

data::ConnectionSettings readConnectionSettings(const IniFile &ini)
{
    const QString section = QStringLiteral("DB_Server");
    const idea::Key key = credentialKey();
    const auto secret = [&](const QString &name) { return readServerValue(ini, name, key); };

    data::ConnectionSettings s;
    s.host = secret(QStringLiteral("host"));
    s.userName = secret(QStringLiteral("UserName"));
    s.password = secret(QStringLiteral("Password"));
    s.databaseName = secret(QStringLiteral("DatabaseName"));
    // An engine name we do not know falls back to SQLite, the engine of a Config.ini
    // that predates the key.
    s.engine = data::engineFromName(ini.readString(section, QStringLiteral("Engine"))).value_or(data::Engine::Sqlite);
    s.port = ini.readInt(section, QStringLiteral("Port"), data::kDefaultPostgresPort);
    // Plain text, no secrets. A file without them (every one written before) requires TLS
    // without checking the certificate; a mode we do not know is an error, never a guess.
    const QString mode = ini.readString(section, QStringLiteral("SSLMode"));
    if (const auto tls = data::tlsModeFromName(mode))
        s.tlsMode = *tls;
    else
        s.settingsError = QStringLiteral("Config.ini 的 [DB_Server] 中 SSLMode=%1 不对, 只能是 %2 (不写就是 require)。")
                              .arg(mode, data::tlsModeNames());
    s.tlsRootCert = ini.readString(section, QStringLiteral("SSLRootCert"));
    return s;
}

namespace {

const QStringList &encodedServerKeys()
{
    static const QStringList names{QStringLiteral("host"), QStringLiteral("UserName"), QStringLiteral("Password"),
                                   QStringLiteral("DatabaseName"), QStringLiteral("SetupPassword")};
    return names;
}

} // namespace

idea::Key serverSectionKey(const IniFile &ini, const idea::Key &key)
{
    const idea::Key builtIn = defaultCredentialKey();
    int onlyKey = 0;
    int onlyBuiltIn = 0;
    for (const QString &name : encodedServerKeys()) {
        const QString hex = ini.readString(QStringLiteral("DB_Server"), name);
        const bool underKey = !writtenUnderOtherKey(hex, key);
        const bool underBuiltIn = !writtenUnderOtherKey(hex, builtIn);
        onlyKey += int(underKey && !underBuiltIn);
        onlyBuiltIn += int(underBuiltIn && !underKey);
    }
    return onlyBuiltIn > onlyKey ? builtIn : key;
}

QString readServerValue(const IniFile &ini, const QString &name, const idea::Key &key)
{
    const idea::Key preferred = serverSectionKey(ini, key);
    const idea::Key other = preferred == key ? defaultCredentialKey() : key;
    const QString hex = ini.readString(QStringLiteral("DB_Server"), name);
    return decodeCredential(hex, writtenUnderOtherKey(hex, preferred) && !writtenUnderOtherKey(hex, other) ? other
                                                                                                           : preferred);
}

QStringList serverValuesUnderOtherKey(const IniFile &ini, const idea::Key &key)
{
    const QString section = QStringLiteral("DB_Server");
    QStringList names;
    for (const QString &name : {QStringLiteral("host"), QStringLiteral("UserName"), QStringLiteral("Password"),
                                QStringLiteral("DatabaseName"), QStringLiteral("SetupPassword")}) {
        if (readableUnderNoKnownKey(ini.readString(section, name), key))
            names.append(name);
    }
    return names;
}

QString otherKeyHint(const QString &configPath)
{
    return QStringLiteral("保存的服务器设置无法用当前的加密密钥读出，可能是用另一个密钥写入的。\n"
                          "请用写入时的密钥启动（文件 %2，"
                          "或环境变量 STUDIODESK_CREDENTIAL_KEY、STUDIODESK_CREDENTIAL_KEY_FILE），\n"
                          "或者删除 %1 中的 [DB_Server] 一节，再启动本软件，在“设置”窗口中重新输入服务器设置"
                          "（设置密码为空）。")
        .arg(QFileInfo(configPath).absoluteFilePath(), QString::fromLatin1(kInstallationKeyPath));
}

AppConfig &appConfig()
{
    static AppConfig config = AppConfig::defaults();
    return config;
}

AppState &appState()
{
    static AppState state;
    return state;
}

} // namespace sd
