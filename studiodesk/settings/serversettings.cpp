#include "studiodesk/settings/serversettings.h"

#include "common/inifile.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/settings/configtext.h"

namespace sd::settings {

namespace {

QString section()
{
    return QStringLiteral("DB_Server");
}

} // namespace

QString ServerSettings::readSetupPassword(const IniFile &ini)
{
    // The empty value reads as the empty text, as the guard needs.
    return readServerValue(ini, QStringLiteral("SetupPassword"));
}

ServerSettings ServerSettings::read(const IniFile &ini)
{
    const idea::Key key = credentialKey();
    const auto secret = [&](const QString &name) { return readServerValue(ini, name, key); };

    ServerSettings s;
    s.setupPassword = secret(QStringLiteral("SetupPassword"));
    s.host = secret(QStringLiteral("host"));
    s.userName = secret(QStringLiteral("UserName"));
    s.password = secret(QStringLiteral("Password"));
    s.databaseName = secret(QStringLiteral("DatabaseName"));
    s.engine = data::engineFromName(ini.readString(section(), QStringLiteral("Engine"))).value_or(data::Engine::Sqlite);
    s.port = ini.readInt(section(), QStringLiteral("Port"), data::kDefaultPostgresPort);
    return s;
}

std::optional<ServerSettings::Refusal> ServerSettings::refusal() const
{
    struct Text {
        Field field;
        const char16_t *caption; // the label beside its box
        const QString &value;
        TextEcho echo;
    };
    const Text texts[] = {
        {Field::Host, u"IP地址", host, TextEcho::Shown},
        {Field::DatabaseName, u"数据库名称", databaseName, TextEcho::Shown},
        {Field::UserName, u"用户名", userName, TextEcho::Shown},
        {Field::Password, u"密码", password, TextEcho::Masked},
        {Field::SetupPassword, u"设置密码", setupPassword, TextEcho::Masked},
    };
    for (const Text &t : texts) {
        QString message = configTextRefusal(QString::fromUtf16(t.caption), t.value, kServerValueBytes, t.echo);
        if (!message.isEmpty())
            return Refusal{t.field, std::move(message)};
    }
    return std::nullopt;
}

bool ServerSettings::save(IniFile &ini) const
{
    // Every value of the section goes under the key of writing, those read under the
    // built-in key too: afterwards none is left that a copy of the program opens.
    QString error;
    const std::optional<idea::Key> writing = credentialKeyForWriting(error);
    if (!writing)
        return false;
    const idea::Key key = *writing;
    const auto secret = [&](const QString &name, const QString &value) {
        return ini.writeString(section(), name, encodeCredential(value, key));
    };
    return secret(QStringLiteral("DatabaseName"), databaseName) && secret(QStringLiteral("host"), host) &&
           secret(QStringLiteral("username"), userName) && secret(QStringLiteral("password"), password) &&
           secret(QStringLiteral("SetupPassword"), setupPassword) &&
           ini.writeString(section(), QStringLiteral("Engine"), data::engineName(engine)) &&
           ini.writeInt(section(), QStringLiteral("Port"), port);
}

bool setupPasswordAccepts(const QString &stored, const QString &typed)
{
    return typed == stored;
}

} // namespace sd::settings
