#include "dbseed/configwrite.h"

#include "common/gbk.h"
#include "common/inifile.h"
#include "dbseed/target.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/credential.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sd::dbseed {

using data::ConnectionSettings;
using data::Engine;

namespace {

const QString kSection = QStringLiteral("DB_Server");

QString absoluteSqlitePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Whether the file holds a connection at all: a Config.ini without [DB_Server] values
// (a new one, or one whose section the administrator deleted) sends nobody anywhere.
bool namesADatabase(const IniFile &ini)
{
    for (const QString &key : {QStringLiteral("DatabaseName"), QStringLiteral("host")}) {
        if (!ini.readString(kSection, key).isEmpty())
            return true;
    }
    return false;
}

// The connection a Config.ini names, its SQLite file resolved against the file's folder.
ConnectionSettings connectionOf(const IniFile &ini, const QString &configPath)
{
    ConnectionSettings s = readConnectionSettings(ini);
    if (s.engine == Engine::Sqlite && !s.databaseName.isEmpty() && QFileInfo(s.databaseName).isRelative())
        s.databaseName = QFileInfo(configPath).absoluteDir().filePath(s.databaseName);
    return s;
}

bool canWrite(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isFile() && info.isWritable();
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() && folder.isWritable();
}

// Config.ini → Config-20261225-093000.ini beside it, a name not yet taken.
QString keptName(const QString &configPath)
{
    const QFileInfo info(configPath);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = info.completeBaseName() + QLatin1Char('-') + stamp;
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString name = info.absoluteDir().filePath(base + suffix);
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = info.absoluteDir().filePath(base + QLatin1Char('-') + QString::number(n) + suffix);
    return name;
}

// SSLMode and SSLRootCert, plain text, only when asked for: a Config.ini that checks its
// server more than the default is never quietly loosened, and one copied from an
// installation medium keeps its CA file as the medium names it.
bool writeTls(IniFile &ini, const ConfigWritePlan &plan)
{
    const ConnectionSettings &t = plan.target;
    if (!plan.writeTls || t.engine != Engine::PostgreSql)
        return true;
    return ini.writeString(kSection, QStringLiteral("SSLMode"), data::tlsModeName(t.tlsMode)) &&
           ini.writeString(kSection, QStringLiteral("SSLRootCert"), t.tlsRootCert);
}

} // namespace

QStringList connectionValuesUnderOtherKey(const IniFile &ini)
{
    // The guard password names no database; it goes with the section all the same.
    QStringList names = serverValuesUnderOtherKey(ini);
    names.removeAll(QStringLiteral("SetupPassword"));
    return names;
}

bool sameDatabase(const ConnectionSettings &a, const ConnectionSettings &b)
{
    if (a.engine != b.engine)
        return false;
    if (a.engine == Engine::Sqlite)
        return absoluteSqlitePath(a.databaseName) == absoluteSqlitePath(b.databaseName);
    // No host is the local server, as the client takes it.
    const auto host = [](const QString &h) { return h.isEmpty() ? QStringLiteral("localhost") : h.toLower(); };
    return host(a.host) == host(b.host) && a.port == b.port && a.databaseName == b.databaseName;
}

QString describeDatabase(const ConnectionSettings &s)
{
    if (s.engine == Engine::Sqlite)
        return QStringLiteral("%1 (sqlite)").arg(QDir::toNativeSeparators(absoluteSqlitePath(s.databaseName)));
    return QStringLiteral("%1 (postgresql, %2:%3)")
        .arg(s.databaseName, s.host.isEmpty() ? QStringLiteral("localhost") : s.host)
        .arg(s.port);
}

bool planConfigWrite(const QString &configPath, const ConnectionSettings &target, const Confirmer &confirmer,
                     const std::optional<QString> &given, ConfigWritePlan &plan, QString &error)
{
    plan = ConfigWritePlan{};
    plan.configPath = configPath;
    plan.target = target;
    plan.databaseName = target.databaseName;
    if (target.engine == Engine::Sqlite) {
        // The client opens the file relative to its working folder, where Config.ini lies.
        plan.databaseName =
            QFileInfo(configPath).absoluteDir().relativeFilePath(QFileInfo(target.databaseName).absoluteFilePath());
    }
    const std::pair<QString, QString> values[] = {{QStringLiteral("服务器"), target.host},
                                                  {QStringLiteral("用户名"), target.userName},
                                                  {QStringLiteral("密码"), target.password},
                                                  {QStringLiteral("数据库名"), plan.databaseName}};
    for (const auto &[label, value] : values) {
        if (gbk::byteLength(value) > kCredentialTextBytes) {
            error = QStringLiteral("%1超过 %2 字节, Config.ini 中存不下; 什么都没有做。")
                        .arg(label)
                        .arg(kCredentialTextBytes);
            return false;
        }
    }
    const QString shown = QDir::toNativeSeparators(QFileInfo(configPath).absoluteFilePath());
    if (const QString refusal = refusalToWrite(configPath, QStringLiteral("Config.ini")); !refusal.isEmpty()) {
        error = refusal;
        return false;
    }
    if (!canWrite(configPath)) {
        error = QStringLiteral("不能写入 %1; 什么都没有做。").arg(shown);
        return false;
    }
    if (!QFileInfo::exists(configPath))
        return true;
    const IniFile ini(configPath);
    if (!namesADatabase(ini))
        return true;
    // Values under another key (after a change of the key) say nothing of the database
    // they name: then the new database's name is what the person types.
    const bool unreadable = !connectionValuesUnderOtherKey(ini).isEmpty();
    const ConnectionSettings current = connectionOf(ini, configPath);
    if (!unreadable && sameDatabase(current, target))
        return true;

    const QString name = typedName(unreadable ? target : current);
    const QString question =
        unreadable ? QStringLiteral(
                         "%1 中的数据库连接用现在的加密密钥读不出 (可能是用另一个密钥写入的), 不知道它连接哪个数据库。"
                         "改写以后它连接 %2。\n确认请输入新的数据库名 %3: ")
                         .arg(shown, describeDatabase(target), name)
                   : QStringLiteral(
                         "%1 现在连接数据库 %2。改为连接 %3 以后, 用这个 Config.ini 的电脑都会把订单存到新的数据库。\n"
                         "确认请输入现在的数据库名 %4: ")
                         .arg(shown, describeDatabase(current), describeDatabase(target), name);
    switch (confirmByName(confirmer, question, name, given)) {
    case Confirmation::Given:
        plan.keepOldAs = keptName(configPath);
        return true;
    case Confirmation::Refused:
        error = QStringLiteral("输入的不是 %1, 没有改写 %2; 什么都没有做。").arg(name, shown);
        return false;
    case Confirmation::NobodyToAsk:
        break;
    }
    if (unreadable) {
        error = QStringLiteral("%1 中的数据库连接用现在的加密密钥读不出 (可能是用另一个密钥写入的), 没有改写它; "
                               "什么都没有做。\n确认要让它连接 %2, 请在终端里运行并按提示输入新的数据库名, "
                               "或者加 --confirm-config 和新的数据库名。")
                    .arg(shown, describeDatabase(target));
        return false;
    }
    error = QStringLiteral("%1 连接的是另一个数据库 %2, 没有改写它; 什么都没有做。\n"
                           "要让它改为连接 %3, 请在终端里运行并按提示输入现在的数据库名, 或者加 --confirm-config "
                           "和现在的数据库名; 要另写一个文件, 用 --write-config 给出别的文件名。")
                .arg(shown, describeDatabase(current), describeDatabase(target));
    return false;
}

bool writeConfig(const ConfigWritePlan &plan, const std::function<void(const QString &)> &report, QString &error)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(plan.configPath).absoluteFilePath());
    if (!plan.keepOldAs.isEmpty()) {
        if (!QFile::copy(plan.configPath, plan.keepOldAs)) {
            error = QStringLiteral("不能把 %1 复制为 %2, 没有改写它。")
                        .arg(shown, QDir::toNativeSeparators(plan.keepOldAs));
            return false;
        }
        report(QStringLiteral("旧的 Config.ini 已保存为 %1").arg(QDir::toNativeSeparators(plan.keepOldAs)));
    }
    const ConnectionSettings &t = plan.target;
    const std::optional<idea::Key> key = credentialKeyForWriting(error);
    if (!key)
        return false;
    IniFile ini(plan.configPath);
    // The guard password stays what it was, re-encoded under the key of writing when it was
    // written under the built-in one; one under a key neither reads is left as it is.
    const QString guard = ini.readString(kSection, QStringLiteral("SetupPassword"));
    const bool reencodeGuard = !guard.isEmpty() && !readableUnderNoKnownKey(guard, *key);
    const QString guardText = readServerValue(ini, QStringLiteral("SetupPassword"), *key);
    const auto secret = [&](const QString &name, const QString &value) {
        return ini.writeString(kSection, name, encodeCredential(value, *key));
    };
    const bool ok = ini.writeString(kSection, QStringLiteral("Engine"), data::engineName(t.engine)) &&
                    secret(QStringLiteral("host"), t.host) && secret(QStringLiteral("username"), t.userName) &&
                    secret(QStringLiteral("password"), t.password) &&
                    secret(QStringLiteral("DatabaseName"), plan.databaseName) &&
                    (!reencodeGuard || secret(QStringLiteral("SetupPassword"), guardText)) &&
                    (t.engine != Engine::PostgreSql || ini.writeInt(kSection, QStringLiteral("Port"), t.port)) &&
                    writeTls(ini, plan);
    if (!ok) {
        error = ini.error().isEmpty() ? QStringLiteral("不能写入 %1").arg(shown) : ini.error();
        return false;
    }
    report(QStringLiteral("已写入 %1: 连接 %2").arg(shown, describeDatabase(t)));
    return true;
}

} // namespace sd::dbseed
