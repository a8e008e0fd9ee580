#include "dbseed/seeder.h"

#include "common/inifile.h"
#include "dbseed/backup.h"
#include "dbseed/configwrite.h"
#include "dbseed/demodata.h"
#include "dbseed/demopictures.h"
#include "dbseed/schemabuilder.h"
#include "dbseed/serverrights.h"
#include "dbseed/templateloader.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace sd::dbseed {

using namespace sd::data;

namespace {

// Writing the backup over the SQLite database's own file or one of its companions would
// replace the database (or its WAL) under every program that has it open.
bool isOwnFile(const ConnectionSettings &target, const QString &path)
{
    if (target.engine != Engine::Sqlite)
        return false;
    const QFileInfo file(path);
    const auto resolved = [](const QString &p) -> QString {
        const QFileInfo info(p);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/') + info.fileName();
    };
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString own = target.databaseName + suffix;
        if (resolved(path) == resolved(own))
            return true;
        // The file itself a link to one of them.
        if (file.exists() && QFileInfo::exists(own) && file.canonicalFilePath() == QFileInfo(own).canonicalFilePath())
            return true;
    }
    return false;
}

// What Config.ini gets: the workstations' role where one is named.
ConnectionSettings configTarget(const SeedOptions &options)
{
    ConnectionSettings settings = options.target;
    if (!options.workstationRole.isEmpty()) {
        settings.userName = options.workstationRole;
        settings.password = options.workstationPassword;
    }
    return settings;
}

// Why the workstations' role cannot log in with the password given for it, or read what the
// client reads first (the orders, the staff); empty when it can.
QString workstationLoginFailure(const SeedOptions &options)
{
    Database workstation(QStringLiteral("dbseed-workstation"));
    try {
        workstation.open(configTarget(options));
        workstation.select(QStringLiteral("SELECT count(*) AS n FROM t_orders"));
        workstation.select(staffSelect(Engine::PostgreSql));
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return {};
}

} // namespace

bool Seeder::planConfig(const SeedOptions &options, ConfigWritePlan &plan)
{
    QString error;
    if (!planConfigWrite(options.configPath, configTarget(options), m_confirmer, options.confirmConfig, plan, error))
        return fail(error);
    plan.writeTls = options.writeTls;
    return true;
}

Seeder::Seeder(Report report, Confirmer confirmer) : m_report(std::move(report)), m_confirmer(std::move(confirmer)) {}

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
    case Task::Connect:
        return connect(options);
    case Task::Grant:
        return grant(options);
    }
    return fail(QStringLiteral("不认识的任务"));
}

bool Seeder::create(const SeedOptions &options)
{
    if (options.demoOrders < 0)
        return fail(QStringLiteral("演示订单的数量不能是负数"));
    QString error;
    // The template is read whole before anything is made, so a damaged one changes nothing.
    TemplateData data;
    if (!readTemplate(options.templatePath, data, error))
        return fail(error);
    ConfigWritePlan plan;
    OpenedTarget opened;
    if (!planAndOpen(options, plan, opened))
        return false;
    try {
        const bool replace = !opened.created && !isEmptyDatabase(*opened.db);
        if (replace && !mayReplace(options, *opened.db))
            return false;
        fill(*opened.db, data, options, replace);
        if (!setUpWorkstation(options, *opened.db))
            return false;
        opened.db->close();
    } catch (const DatabaseError &e) {
        opened.db.reset();
        if (opened.created)
            discardTarget(options.target);
        return fail(e.message());
    }
    if (!options.configPath.isEmpty() && !writeConfig(plan, m_report, error))
        return fail(error);
    // A demo database prints a studio of its own; a real one prints none until the
    // studio sets its particulars.
    if (!options.configPath.isEmpty() && options.demoOrders > 0 && !writeDemoStudio(options.configPath))
        return false;
    return true;
}

bool Seeder::planAndOpen(const SeedOptions &options, ConfigWritePlan &plan, OpenedTarget &opened)
{
    if (!options.configPath.isEmpty() && !planConfig(options, plan))
        return false;
    QString error;
    if (!openTarget(options.target, true, m_report, opened, error))
        return fail(error);
    try {
        if (checkWorkstationRole(options, *opened.db))
            return true;
    } catch (const DatabaseError &e) {
        m_error = e.message();
    }
    opened.db.reset();
    if (opened.created)
        discardTarget(options.target);
    return false;
}

bool Seeder::checkWorkstationRole(const SeedOptions &options, Database &db)
{
    if (db.engine() != Engine::PostgreSql)
        return true;
    if (options.workstationRole.isEmpty()) {
        if (!options.configPath.isEmpty()) {
            if (const QString warning = ownerRoleWarning(db); !warning.isEmpty())
                m_report(warning);
        }
        return true;
    }
    if (const QString refusal = workstationRoleRefusal(db, options.workstationRole); !refusal.isEmpty())
        return fail(refusal);
    return true;
}

bool Seeder::setUpWorkstation(const SeedOptions &options, Database &db)
{
    if (options.workstationRole.isEmpty())
        return true;
    db.beginTransaction();
    try {
        grantWorkstation(db, options.workstationRole);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
    m_report(QStringLiteral("工作站角色 %1 已得到客户端需要的权限").arg(options.workstationRole));
    if (options.configPath.isEmpty())
        return true;
    if (const QString why = workstationLoginFailure(options); !why.isEmpty()) {
        return fail(QStringLiteral("工作站角色 %1 不能连接数据库, 没有写入 Config.ini (请检查它的密码):\n%2\n"
                                   "数据库已经设置好; 之后用 dbseed --grant --workstation-role %1 --write-config %3 "
                                   "写入 Config.ini。")
                        .arg(options.workstationRole, why, options.configPath));
    }
    return true;
}

bool Seeder::grant(const SeedOptions &options)
{
    if (options.target.engine != Engine::PostgreSql)
        return fail(QStringLiteral("--grant 只用于 PostgreSQL"));
    ConfigWritePlan plan;
    if (!options.configPath.isEmpty() && !planConfig(options, plan))
        return false;
    QString error;
    OpenedTarget opened;
    if (!openTarget(options.target, false, m_report, opened, error))
        return fail(error);
    try {
        if (!orderCount(*opened.db)) {
            return fail(QStringLiteral("数据库 %1 不是 studiodesk 的数据库 (没有订单表), 没有改动。")
                            .arg(targetName(options.target)));
        }
        if (!checkWorkstationRole(options, *opened.db))
            return false;
        opened.db->beginTransaction();
        try {
            createServerRights(*opened.db);
            createMissingIndexes(*opened.db);
            opened.db->commit();
        } catch (...) {
            opened.db->rollback();
            throw;
        }
        m_report(QStringLiteral("已设置服务器上的登录检查"));
        if (!setUpWorkstation(options, *opened.db))
            return false;
    } catch (const DatabaseError &e) {
        return fail(e.message());
    }
    opened.db.reset();
    if (!options.configPath.isEmpty() && !writeConfig(plan, m_report, error))
        return fail(error);
    return true;
}

bool Seeder::mayReplace(const SeedOptions &options, Database &db)
{
    const QString name = targetName(options.target);
    const std::optional<qint64> orders = orderCount(db);
    if (!orders) {
        return fail(
            QStringLiteral("数据库 %1 里有数据表, 但不是 studiodesk 的数据库; dbseed 不改动它。请换一个数据库名。")
                .arg(name));
    }
    if (!options.overwrite) {
        return fail(QStringLiteral("数据库 %1 已经存在, 里面有 %2 个订单, 没有覆盖它。\n"
                                   "要让 Config.ini 连接这个已有的数据库, 用 --connect Config.ini (它什么都不创建);\n"
                                   "要删除它的全部数据重新创建, 加 --force (dbseed 先备份, 并要你输入数据库名确认)。")
                        .arg(name)
                        .arg(*orders));
    }
    const QString backupPath = safetyBackupPath(
        options.target, options.safetyBackupFolder.isEmpty() ? QDir::currentPath() : options.safetyBackupFolder);
    const QString typed = typedName(options.target);
    const QString question = QStringLiteral("数据库 %1 里有 %2 个订单。--force 会删除它的全部数据, 重新创建;"
                                            " 删除以前先备份到 %3。\n确认请输入数据库名 %4: ")
                                 .arg(name)
                                 .arg(*orders)
                                 .arg(QDir::toNativeSeparators(backupPath), typed);
    switch (confirmByName(m_confirmer, question, typed, options.confirmDatabase)) {
    case Confirmation::Given:
        break;
    case Confirmation::Refused:
        return fail(QStringLiteral("输入的不是 %1, 没有删除数据库 %2。").arg(typed, name));
    case Confirmation::NobodyToAsk:
        return fail(
            QStringLiteral("数据库 %1 里有 %2 个订单, 没有删除它。--force 会删除全部数据: 请在终端里运行并按提示"
                           "输入数据库名, 或者加 --confirm-database 和数据库名。\n"
                           "要让 Config.ini 连接这个已有的数据库, 用 --connect Config.ini。")
                .arg(name)
                .arg(*orders));
    }
    m_report(QStringLiteral("先备份数据库 %1").arg(name));
    QString error;
    if (!writeBackup(db, backupPath, m_report, error))
        return fail(error + QStringLiteral("\n没有备份, 所以没有删除数据库 %1。").arg(name));
    m_report(QStringLiteral("已备份到 %1 (可以用 dbseed --restore 恢复)").arg(QDir::toNativeSeparators(backupPath)));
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
    if (const QString refusal = refusalToWrite(options.backupPath, QStringLiteral("备份文件")); !refusal.isEmpty())
        return fail(refusal);
    if (QFileInfo::exists(options.backupPath) && !options.overwrite) {
        return fail(QStringLiteral("备份文件 %1 已经存在, 没有覆盖它。要覆盖请加 --force。")
                        .arg(QFileInfo(options.backupPath).absoluteFilePath()));
    }
    QString error;
    OpenedTarget opened;
    if (!openTarget(options.target, false, m_report, opened, error))
        return fail(error);
    m_report(QStringLiteral("备份数据库 %1").arg(targetName(options.target)));
    try {
        if (!writeBackup(*opened.db, options.backupPath, m_report, error))
            return fail(error);
    } catch (const DatabaseError &e) {
        return fail(e.message());
    }
    return true;
}

bool Seeder::restore(const SeedOptions &options)
{
    // The whole file is read and checked, and so is the Config.ini to write, before the
    // target is touched: a restore that cannot finish never leaves a full database behind.
    TemplateData data;
    QString error;
    if (!readTemplate(options.backupPath, data, error, kMaxBackupBytes))
        return fail(error);
    ConfigWritePlan plan;
    OpenedTarget opened;
    if (!planAndOpen(options, plan, opened))
        return false;
    try {
        if (!isEmptyDatabase(*opened.db)) {
            return fail(QStringLiteral("数据库 %1 不是空的 (里面已经有数据表), 没有恢复备份。"
                                       "备份只能恢复到新的或空的数据库中: 请换一个数据库名, 或者先把这个数据库移走。")
                            .arg(targetName(options.target)));
        }
        m_report(QStringLiteral("恢复备份 %1 到 %2")
                     .arg(QFileInfo(options.backupPath).fileName(), targetName(options.target)));
        restoreBackup(*opened.db, data, m_report);
        if (!setUpWorkstation(options, *opened.db))
            return false;
        opened.db->close();
    } catch (const DatabaseError &e) {
        opened.db.reset();
        if (opened.created)
            discardTarget(options.target);
        return fail(e.message());
    }
    if (!options.configPath.isEmpty() && !writeConfig(plan, m_report, error)) {
        return fail(error + QStringLiteral("\n数据库已经恢复; 可以用 dbseed --connect 把它的连接写入 Config.ini。"));
    }
    return true;
}

bool Seeder::connect(const SeedOptions &options)
{
    if (options.configPath.isEmpty())
        return fail(QStringLiteral("没有指定要写入的 Config.ini"));
    QString error;
    OpenedTarget opened;
    if (!openTarget(options.target, false, m_report, opened, error))
        return fail(error);
    const std::optional<qint64> orders = orderCount(*opened.db);
    opened.db.reset();
    if (!orders) {
        return fail(QStringLiteral("数据库 %1 不是 studiodesk 的数据库 (没有订单表), 没有写入 Config.ini。")
                        .arg(targetName(options.target)));
    }
    m_report(QStringLiteral("数据库 %1: %2 个订单").arg(describeDatabase(options.target)).arg(*orders));
    if (!options.workstationRole.isEmpty()) {
        if (const QString why = workstationLoginFailure(options); !why.isEmpty()) {
            return fail(QStringLiteral("工作站角色 %1 不能连接数据库或读取员工, 没有写入 Config.ini:\n%2\n"
                                       "它的权限用 dbseed --grant --workstation-role %1 设置。")
                            .arg(options.workstationRole, why));
        }
    }
    ConfigWritePlan plan;
    if (!planConfig(options, plan))
        return false;
    if (!writeConfig(plan, m_report, error))
        return fail(error);
    return true;
}

void Seeder::populate(Database &db, const SeedOptions &options, bool replace)
{
    TemplateData data;
    QString error;
    if (!readTemplate(options.templatePath, data, error))
        throw DatabaseError(DatabaseError::Kind::Schema, error);
    fill(db, data, options, replace);
}

void Seeder::fill(Database &db, const TemplateData &data, const SeedOptions &options, bool replace)
{
    db.beginTransaction();
    try {
        if (replace) {
            dropSchema(db);
            m_report(QStringLiteral("已删除旧的数据表"));
        }
        createSchema(db);
        m_report(QStringLiteral("已创建数据表"));
        for (const auto &[name, rows] : data.tables)
            insertRows(db, *tableByName(name), rows);
        resetIdentities(db);
        m_report(QStringLiteral("已导入数据模板 %1").arg(QFileInfo(options.templatePath).fileName()));

        const QString password = options.adminPassword.value_or(QString());
        const QString stored = hashStaffPassword(db, password);
        for (const Record &staff :
             db.select(QStringLiteral("SELECT * FROM t_staff WHERE dwid IN (1, 3)"), {}, &staffTable())) {
            EditRow row = EditRow::edit(staffTable(), staff);
            row.set(u"passwd", stored);
            db.post(row);
        }
        if (options.adminPassword && !options.adminPassword->isEmpty())
            m_report(QStringLiteral("工号 1 和 3 的密码已设置"));
        else
            m_report(QStringLiteral(
                "注意: 工号 1 和 3 现在没有密码 (空密码即可登录), 请尽快在 工具 → 人员管理 中设置密码。"));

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
        if (const QString refusal = refusalToWrite(path, QStringLiteral("图片")); !refusal.isEmpty())
            return fail(refusal);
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
