#include "dbseed/seeder.h"

#include "common/gbk.h"
#include "common/inifile.h"
#include "common/passwordhash.h"
#include "dbseed/backup.h"
#include "dbseed/demodata.h"
#include "dbseed/demopictures.h"
#include "dbseed/schemabuilder.h"
#include "dbseed/templateloader.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUuid>

namespace sd::dbseed {

using namespace sd::data;

namespace {

// Credentials are stored in 16-byte blocks.
constexpr qsizetype kCredentialBytes = 16;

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

QString newConnectionName()
{
    return QStringLiteral("dbseed-") + QUuid::createUuid().toString(QUuid::Id128);
}

// A file's path with its folder resolved through links, whether the file exists or not.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/') + info.fileName();
}

// Writing the backup over the SQLite database's own file or one of its companions would
// replace the database (or its WAL) under every program that has it open.
bool isOwnFile(const ConnectionSettings &target, const QString &path)
{
    if (target.engine != Engine::Sqlite)
        return false;
    const QFileInfo file(path);
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString own = target.databaseName + suffix;
        if (resolvedPath(path) == resolvedPath(own))
            return true;
        // The file itself a link to one of them.
        if (file.exists() && QFileInfo::exists(own) && file.canonicalFilePath() == QFileInfo(own).canonicalFilePath())
            return true;
    }
    return false;
}

// How the messages name a target database.
QString targetName(const ConnectionSettings &target)
{
    return target.engine == Engine::Sqlite ? QFileInfo(target.databaseName).absoluteFilePath() : target.databaseName;
}

} // namespace

bool isPlainDatabaseName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

Seeder::Seeder(Report report) : m_report(std::move(report)) {}

bool Seeder::fail(const QString &message)
{
    m_error = message;
    return false;
}

bool Seeder::run(const SeedOptions &options)
{
    m_error.clear();
    switch (options.task) {
    case Task::Create:
        return create(options);
    case Task::Backup:
        return backup(options);
    case Task::Restore:
        return restore(options);
    }
    return fail(QStringLiteral("不认识的任务"));
}

bool Seeder::create(const SeedOptions &options)
{
    if (options.demoOrders < 0)
        return fail(QStringLiteral("演示订单的数量不能是负数"));
    if (!prepareTarget(options))
        return false;
    try {
        Database db(newConnectionName());
        db.open(options.target);
        populate(db, options);
        db.close();
    } catch (const DatabaseError &e) {
        discardTarget(options);
        return fail(e.message());
    }
    if (!options.configPath.isEmpty() && !writeConfig(options))
        return false;
    // A demo database prints a studio of its own; a real one prints none until the
    // studio sets its particulars.
    if (!options.configPath.isEmpty() && options.demoOrders > 0 && !writeDemoStudio(options.configPath))
        return false;
    return true;
}

bool Seeder::backup(const SeedOptions &options)
{
    if (options.backupPath.trimmed().isEmpty())
        return fail(QStringLiteral("没有指定备份文件"));
    if (isOwnFile(options.target, options.backupPath)) {
        return fail(QStringLiteral("备份文件 %1 是数据库自己的文件, 不能把备份写在这里。请另选一个文件名。")
                        .arg(QFileInfo(options.backupPath).absoluteFilePath()));
    }
    if (QFileInfo::exists(options.backupPath) && !options.overwrite) {
        return fail(QStringLiteral("备份文件 %1 已经存在, 没有覆盖它。要覆盖请加 --force。")
                        .arg(QFileInfo(options.backupPath).absoluteFilePath()));
    }
    if (options.target.engine == Engine::Sqlite && !QFileInfo(options.target.databaseName).isFile())
        return fail(QStringLiteral("找不到数据库文件 %1").arg(targetName(options.target)));
    m_report(QStringLiteral("备份数据库 %1").arg(targetName(options.target)));
    try {
        Database db(newConnectionName());
        db.open(options.target);
        QString error;
        if (!writeBackup(db, options.backupPath, m_report, error))
            return fail(error);
    } catch (const DatabaseError &e) {
        return fail(e.message());
    }
    return true;
}

bool Seeder::restore(const SeedOptions &options)
{
    // The whole file is read and checked before the target is touched.
    TemplateData data;
    QString error;
    if (!readTemplate(options.backupPath, data, error, kMaxBackupBytes))
        return fail(error);
    bool created = false;
    if (!prepareRestoreTarget(options, created))
        return false;
    try {
        Database db(newConnectionName());
        db.open(options.target);
        if (!isEmptyDatabase(db)) {
            return fail(QStringLiteral("数据库 %1 不是空的 (里面已经有数据表), 没有恢复备份。"
                                       "备份只能恢复到新的或空的数据库中: 请换一个数据库名, 或者先把这个数据库移走。")
                            .arg(targetName(options.target)));
        }
        m_report(QStringLiteral("恢复备份 %1 到 %2")
                     .arg(QFileInfo(options.backupPath).fileName(), targetName(options.target)));
        restoreBackup(db, data, m_report);
        db.close();
    } catch (const DatabaseError &e) {
        if (created)
            discardTarget(options);
        return fail(e.message());
    }
    if (!options.configPath.isEmpty() && !writeConfig(options))
        return false;
    return true;
}

bool Seeder::prepareRestoreTarget(const SeedOptions &options, bool &created)
{
    created = false;
    if (options.target.engine == Engine::Sqlite) {
        if (options.target.databaseName.trimmed().isEmpty())
            return fail(QStringLiteral("没有指定数据库文件"));
        if (QFileInfo::exists(options.target.databaseName))
            return true;
        created = createSqliteFile(options.target.databaseName);
        return created;
    }
    const QString name = options.target.databaseName;
    if (!isPlainDatabaseName(name))
        return fail(QStringLiteral("数据库名 \"%1\" 不合适: 只能用字母、数字和下划线, 不能以数字开头").arg(name));
    try {
        Database admin(QStringLiteral("dbseed-admin-") + QUuid::createUuid().toString(QUuid::Id128));
        admin.open(maintenanceSettings(options.target));
        if (!admin.select(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isEmpty())
            return true;
        admin.execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoted(name)));
    } catch (const DatabaseError &e) {
        return fail(e.message());
    }
    m_report(QStringLiteral("创建数据库 %1").arg(name));
    created = true;
    return true;
}

bool Seeder::prepareTarget(const SeedOptions &options)
{
    return options.target.engine == Engine::PostgreSql ? preparePostgres(options) : prepareSqlite(options);
}

bool Seeder::prepareSqlite(const SeedOptions &options)
{
    const QString path = options.target.databaseName;
    if (path.trimmed().isEmpty())
        return fail(QStringLiteral("没有指定数据库文件"));
    const QFileInfo info(path);
    if (info.exists()) {
        if (!options.overwrite) {
            return fail(QStringLiteral("数据库文件 %1 已经存在, 没有覆盖它。要重新创建请加 --force。")
                            .arg(info.absoluteFilePath()));
        }
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile old(path + suffix);
            if (old.exists() && !old.remove())
                return fail(QStringLiteral("不能删除旧的数据库文件 %1: %2").arg(old.fileName(), old.errorString()));
        }
    }
    return createSqliteFile(path);
}

bool Seeder::createSqliteFile(const QString &path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("不能创建文件夹 %1").arg(info.absolutePath()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(QStringLiteral("不能创建数据库文件 %1: %2").arg(path, file.errorString()));
    file.close();
    m_report(QStringLiteral("创建数据库文件 %1").arg(info.absoluteFilePath()));
    return true;
}

bool Seeder::preparePostgres(const SeedOptions &options)
{
    const QString name = options.target.databaseName;
    if (!isPlainDatabaseName(name)) {
        return fail(QStringLiteral("数据库名 \"%1\" 不合适: 只能用字母、数字和下划线, 不能以数字开头").arg(name));
    }
    try {
        Database admin(QStringLiteral("dbseed-admin-") + QUuid::createUuid().toString(QUuid::Id128));
        admin.open(maintenanceSettings(options.target));
        const bool exists =
            !admin.select(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isEmpty();
        if (exists && !options.overwrite) {
            return fail(QStringLiteral("数据库 %1 已经存在, 没有覆盖它。要重新创建请加 --force。").arg(name));
        }
        if (exists) {
            m_report(QStringLiteral("删除旧的数据库 %1").arg(name));
            admin.execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(quoted(name)));
        }
        admin.execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(quoted(name)));
    } catch (const DatabaseError &e) {
        return fail(e.message());
    }
    m_report(QStringLiteral("创建数据库 %1").arg(name));
    return true;
}

void Seeder::discardTarget(const SeedOptions &options)
{
    if (options.target.engine == Engine::Sqlite) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(options.target.databaseName + suffix);
        return;
    }
    try {
        Database admin(QStringLiteral("dbseed-admin-") + QUuid::createUuid().toString(QUuid::Id128));
        admin.open(maintenanceSettings(options.target));
        admin.execute(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(options.target.databaseName)));
    } catch (const DatabaseError &) {
        // The original failure is the one worth reporting.
    }
}

void Seeder::populate(Database &db, const SeedOptions &options)
{
    TemplateData data;
    QString error;
    if (!readTemplate(options.templatePath, data, error))
        throw DatabaseError(DatabaseError::Kind::Schema, error);

    db.beginTransaction();
    try {
        createSchema(db);
        m_report(QStringLiteral("已创建数据表"));
        for (const auto &[name, rows] : data.tables)
            insertRows(db, *tableByName(name), rows);
        resetIdentities(db);
        m_report(QStringLiteral("已导入数据模板 %1").arg(QFileInfo(options.templatePath).fileName()));

        const QString password = options.adminPassword.value_or(QString());
        const QString stored = passwordhash::hash(password);
        for (const Record &staff :
             db.select(QStringLiteral("SELECT * FROM t_staff WHERE dwid IN (1, 3)"), {}, &staffTable())) {
            EditRow row = EditRow::edit(staffTable(), staff);
            row.set(u"passwd", stored);
            db.post(row);
        }
        if (options.adminPassword && !options.adminPassword->isEmpty())
            m_report(QStringLiteral("工号 1 和 3 的密码已设置"));
        else
            m_report(QStringLiteral("注意: 工号 1 和 3 现在没有密码 (空密码即可登录), 请尽快在员工表中设置密码。"));

        if (options.demoOrders > 0)
            addDemo(db, options);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

void Seeder::addDemo(Database &db, const SeedOptions &options)
{
    DemoContext context;
    context.now = db.serverNow();
    for (const Record &f :
         db.select(QStringLiteral("SELECT * FROM t_folder WHERE symbol = 0 ORDER BY dwid"), {}, &folderTable())) {
        context.folders.append({f.integer(u"dwid"), f.integer(u"status")});
    }
    for (const Record &u : units(db))
        context.unitIds.append(u.integer(u"dwid"));
    for (const Record &s : sources(db))
        context.sourceIds.append(s.integer(u"dwid"));

    for (const DemoStaff &s : demoStaff()) {
        EditRow row = EditRow::append(staffTable());
        row.set(u"dwid", s.dwid);
        row.set(u"name", s.name);
        row.set(u"passwd", QString());
        row.set(u"access", 0);
        row.set(u"telephone", s.telephone);
        row.set(u"account", s.account);
        db.post(row);
        if (s.role == QLatin1String("designer"))
            context.designerIds.append(s.dwid);
        else if (s.role == QLatin1String("cameraman"))
            context.cameramanIds.append(s.dwid);
        else
            context.salesIds.append(s.dwid);
    }

    const QList<QVariantMap> orders = generateDemoOrders(options.demoOrders, options.demoSeed, context);
    const int step = std::max(1, int(orders.size()) / 10);
    for (qsizetype i = 0; i < orders.size(); ++i) {
        insertRows(db, ordersTable(), {orders.at(i)});
        if ((i + 1) % step == 0 || i + 1 == orders.size())
            m_report(QStringLiteral("演示订单 %1 / %2").arg(i + 1).arg(orders.size()));
    }
}

bool Seeder::writeConfig(const SeedOptions &options)
{
    const ConnectionSettings &t = options.target;
    QString databaseName = t.databaseName;
    if (t.engine == Engine::Sqlite) {
        // The client opens the file relative to its working folder, where Config.ini lies.
        databaseName =
            QFileInfo(options.configPath).absoluteDir().relativeFilePath(QFileInfo(t.databaseName).absoluteFilePath());
    }
    const QPair<QString, QString> values[] = {{QStringLiteral("服务器"), t.host},
                                              {QStringLiteral("用户名"), t.userName},
                                              {QStringLiteral("密码"), t.password},
                                              {QStringLiteral("数据库名"), databaseName}};
    for (const auto &[label, value] : values) {
        if (gbk::byteLength(value) > kCredentialBytes) {
            return fail(QStringLiteral("%1超过 %2 字节, Config.ini 中存不下; 没有写入 Config.ini。")
                            .arg(label)
                            .arg(kCredentialBytes));
        }
    }
    IniFile ini(options.configPath);
    const QString section = QStringLiteral("DB_Server");
    const bool ok = ini.writeString(section, QStringLiteral("Engine"), engineName(t.engine)) &&
                    ini.writeString(section, QStringLiteral("host"), encodeCredential(t.host)) &&
                    ini.writeString(section, QStringLiteral("username"), encodeCredential(t.userName)) &&
                    ini.writeString(section, QStringLiteral("password"), encodeCredential(t.password)) &&
                    ini.writeString(section, QStringLiteral("DatabaseName"), encodeCredential(databaseName)) &&
                    (t.engine != Engine::PostgreSql || ini.writeInt(section, QStringLiteral("Port"), t.port));
    if (!ok)
        return fail(QStringLiteral("不能写入 %1").arg(options.configPath));
    m_report(QStringLiteral("已写入 %1").arg(QFileInfo(options.configPath).absoluteFilePath()));
    return true;
}

bool Seeder::writeDemoStudio(const QString &configPath)
{
    const DemoStudio studio = demoStudio();
    const QDir folder = QFileInfo(configPath).absoluteDir();
    IniFile ini(configPath);
    const QString company = QStringLiteral("company");
    bool ok = ini.writeString(company, QStringLiteral("name"), studio.name) &&
              ini.writeString(company, QStringLiteral("address"), studio.address) &&
              ini.writeString(company, QStringLiteral("tel"), studio.tel) &&
              ini.writeString(company, QStringLiteral("fax"), studio.fax) &&
              ini.writeString(company, QStringLiteral("web"), studio.web);
    if (!ok)
        return fail(QStringLiteral("不能写入 %1").arg(configPath));
    // Drawing the pictures' text takes the fonts of a QGuiApplication, which dbseed has
    // and a program embedding the seeder may not; the particulars are written all the same.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr) {
        m_report(QStringLiteral("已写入演示影楼的名称、地址和电话 (没有图片)"));
        return true;
    }
    const std::pair<const char *, QImage> pictures[] = {{kDemoLogoFile, demoLogo()}, {kDemoBannerFile, demoBanner()}};
    for (const auto &[file, image] : pictures) {
        const QString path = folder.filePath(QString::fromLatin1(file));
        if (!image.save(path, "PNG"))
            return fail(QStringLiteral("不能写入图片 %1").arg(QDir::toNativeSeparators(path)));
    }
    // Relative names: the client takes them from its working folder, where Config.ini lies.
    ok = ini.writeString(company, QStringLiteral("logo"), QString::fromLatin1(kDemoLogoFile)) &&
         ini.writeString(company, QStringLiteral("banner"), QString::fromLatin1(kDemoBannerFile));
    if (!ok)
        return fail(QStringLiteral("不能写入 %1").arg(configPath));
    m_report(QStringLiteral("已写入演示影楼的名称、地址、电话和图片"));
    return true;
}

} // namespace sd::dbseed
