#include "dbseed/target.h"

#include "common/privatefile.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/postgrestls.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace sd::dbseed {

using namespace sd::data;

namespace {

QString newConnectionName(const char *what)
{
    return QString::fromLatin1(what) + QUuid::createUuid().toString(QUuid::Id128);
}

ConnectionSettings maintenanceSettings(const ConnectionSettings &target)
{
    ConnectionSettings s = target;
    s.databaseName = QStringLiteral("postgres");
    return s;
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

bool createSqliteFile(const QString &path, const std::function<void(const QString &)> &report, QString &error)
{
    const QFileInfo info(path);
    // Folders it makes are owner-only too (or the group's, inside a folder the studio's
    // group shares): a database file's folder also holds its journal.
    if (!makeFolders(info.absolutePath(), error))
        return false;
    QFile file(path);
    // Owner-only from the first byte: the staff's password hashes will be in it; in a
    // folder the studio's group shares, the group's too. SQLite gives its -wal and -shm
    // files the rights of the database file.
    const bool shared = newFileMode(info.absolutePath()) == 0660U;
    const QFileDevice::Permissions rights =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner |
        (shared ? QFileDevice::ReadGroup | QFileDevice::WriteGroup : QFileDevice::Permissions());
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, rights)) {
        error = QStringLiteral("不能创建数据库文件 %1: %2").arg(path, file.errorString());
        return false;
    }
    // What the umask took from the group's rights goes back.
    file.setPermissions(rights);
    file.close();
    report(QStringLiteral("创建数据库文件 %1").arg(info.absoluteFilePath()));
    return true;
}

bool openSqlite(const ConnectionSettings &target, bool mayCreate, const std::function<void(const QString &)> &report,
                OpenedTarget &opened, QString &error)
{
    const QString path = target.databaseName;
    if (path.trimmed().isEmpty()) {
        error = QStringLiteral("没有指定数据库文件");
        return false;
    }
    if (!QFileInfo::exists(path)) {
        if (!mayCreate) {
            error = QStringLiteral("找不到数据库文件 %1").arg(targetName(target));
            return false;
        }
        if (!createSqliteFile(path, report, error))
            return false;
        opened.created = true;
    }
    try {
        opened.db = std::make_unique<Database>(newConnectionName("dbseed-"));
        opened.db->open(target);
    } catch (const DatabaseError &e) {
        error = e.message();
        if (opened.created)
            discardTarget(target);
        return false;
    }
    return true;
}

bool openPostgres(const ConnectionSettings &target, bool mayCreate, const std::function<void(const QString &)> &report,
                  OpenedTarget &opened, QString &error)
{
    const QString name = target.databaseName;
    if (!isPlainDatabaseName(name)) {
        error = QStringLiteral("数据库名 \"%1\" 不合适: 只能用字母、数字和下划线, 不能以数字开头").arg(name);
        return false;
    }
    QString direct;
    try {
        opened.db = std::make_unique<Database>(newConnectionName("dbseed-"));
        opened.db->open(target);
        return true;
    } catch (const DatabaseError &e) {
        direct = e.message();
    }
    // A server that cannot prove itself, or a CA file that cannot be used, fails the
    // maintenance database alike: the one message says what to do.
    if (!mayCreate || tlsFailure(direct) || !postgresTlsOptions(target).refusal.isEmpty()) {
        error = direct;
        return false;
    }
    // The target could not be opened: find out whether it is missing, which only the
    // maintenance database can say.
    try {
        Database admin(newConnectionName("dbseed-admin-"));
        admin.open(maintenanceSettings(target));
        if (!admin.select(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isEmpty()) {
            error = direct;
            return false;
        }
        admin.execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoted(name)));
    } catch (const DatabaseError &e) {
        error =
            QStringLiteral("%1\n如果数据库 %2 还不存在: dbseed 要连接服务器的 postgres 数据库来创建它, 也没有连上: %3\n"
                           "可以在服务器上先创建一个空的数据库, 例如: sudo -u postgres createdb --owner %4 %2")
                .arg(direct, name, e.message(),
                     target.userName.isEmpty() ? QStringLiteral("<用户名>") : target.userName);
        return false;
    }
    report(QStringLiteral("创建数据库 %1").arg(name));
    opened.created = true;
    try {
        opened.db->open(target);
    } catch (const DatabaseError &e) {
        error = e.message();
        discardTarget(target);
        return false;
    }
    return true;
}

} // namespace

bool isPlainDatabaseName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

QString refusalToWrite(const QString &path, const QString &what)
{
    const QString why = writeRefusal(path);
    return why.isEmpty() ? why : what + QLatin1Char(' ') + why;
}

QString typedName(const ConnectionSettings &target)
{
    return target.engine == Engine::Sqlite ? QFileInfo(target.databaseName).fileName() : target.databaseName;
}

QString targetName(const ConnectionSettings &target)
{
    return target.engine == Engine::Sqlite ? QFileInfo(target.databaseName).absoluteFilePath() : target.databaseName;
}

bool openTarget(const ConnectionSettings &target, bool mayCreate, const std::function<void(const QString &)> &report,
                OpenedTarget &opened, QString &error)
{
    opened = OpenedTarget{};
    return target.engine == Engine::PostgreSql ? openPostgres(target, mayCreate, report, opened, error)
                                               : openSqlite(target, mayCreate, report, opened, error);
}

void discardTarget(const ConnectionSettings &target)
{
    if (target.engine == Engine::Sqlite) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(target.databaseName + suffix);
        return;
    }
    try {
        Database admin(newConnectionName("dbseed-admin-"));
        admin.open(maintenanceSettings(target));
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(target.databaseName)));
    } catch (const DatabaseError &) {
        // The original failure is the one worth reporting.
    }
}

std::optional<qint64> orderCount(Database &db)
{
    try {
        return db.select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().value(u"n").toLongLong();
    } catch (const DatabaseError &) {
        return std::nullopt;
    }
}

QString safetyBackupPath(const ConnectionSettings &target, const QString &folder)
{
    QDir dir(folder);
    QString base = target.databaseName;
    if (target.engine == Engine::Sqlite) {
        const QFileInfo file(target.databaseName);
        dir = file.absoluteDir();
        base = file.completeBaseName();
    }
    base += QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = dir.filePath(base + QStringLiteral(".bak"));
    // A link that leads nowhere does not "exist", yet the name is taken.
    const auto taken = [](const QString &p) { return QFileInfo::exists(p) || QFileInfo(p).isSymLink(); };
    for (int n = 2; taken(path); ++n)
        path = dir.filePath(base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".bak"));
    return path;
}

} // namespace sd::dbseed
