// The shared server's least privilege: the studio's database belongs to an owner role
// that only dbseed and the staff table's changes use; the workstations connect as a role
// that can change orders but not passwords, rights, tables or databases.

#include "common/inifile.h"
#include "common/passwordhash.h"
#include "dbseed/backup.h"
#include "dbseed/options.h"
#include "dbseed/schemabuilder.h"
#include "dbseed/seeder.h"
#include "dbseed/serverrights.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/login.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/staff/stafftable.h"
#include "tests/support/enginefixture.h"
#include "tests/support/pgserver.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/staffpasswords.h"
#include "tests/support/testorders.h"
#include "tests/support/testpaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace sd {
namespace {

using data::ConnectionSettings;
using data::Database;
using data::DatabaseError;
using data::Engine;

const QString kAdminPassword = QStringLiteral("店长2026");
const QString kOwnerPassword = QStringLiteral("owner-pw");
const QString kWorkstationPassword = QStringLiteral("ws-pw");

ConnectionSettings superSettings()
{
    return test::serverAdminSettings();
}

QString uniqueName(const char *stem)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(stem)).arg(QCoreApplication::applicationPid()).arg(++counter);
}

// A database owned by a role of its own (no superuser, no CREATEDB), as the README makes
// it, and a workstations' role beside it; dbseed fills it as the owner.
class ServerRights : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_super = std::make_unique<Database>(uniqueName("super"));
        m_super->open(superSettings());
        m_ownerRole = uniqueName("owner");
        m_workstationRole = uniqueName("ws");
        m_database = uniqueName("studio");
        m_super->execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(m_ownerRole, kOwnerPassword));
        m_super->execute(
            QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(m_workstationRole, kWorkstationPassword));
        m_super->execute(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(m_database, m_ownerRole));

        m_owner = superSettings();
        m_owner.userName = m_ownerRole;
        m_owner.password = kOwnerPassword;
        m_owner.databaseName = m_database;
        m_workstation = m_owner;
        m_workstation.userName = m_workstationRole;
        m_workstation.password = kWorkstationPassword;
    }

    void TearDown() override
    {
        if (!m_super)
            return;
        m_opened.clear();
        test::PgServer::instance().dropDatabase(m_database);
        for (const QString &role : std::as_const(m_roles) + QStringList{m_workstationRole, m_ownerRole})
            m_super->execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    }

    dbseed::SeedOptions createOptions() const
    {
        dbseed::SeedOptions o;
        o.target = m_owner;
        o.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
        o.adminPassword = kAdminPassword;
        o.workstationRole = m_workstationRole;
        o.workstationPassword = kWorkstationPassword;
        return o;
    }

    bool seed(const dbseed::SeedOptions &o)
    {
        dbseed::Seeder seeder([this](const QString &line) { m_report.append(line); });
        const bool ok = seeder.run(o);
        m_error = seeder.error();
        return ok;
    }

    Database &open(const ConnectionSettings &s)
    {
        m_opened.push_back(std::make_unique<Database>(uniqueName("conn")));
        m_opened.back()->open(s);
        return *m_opened.back();
    }

    QString addRole(const QString &attributes)
    {
        const QString role = uniqueName("role");
        m_super->execute(QStringLiteral("CREATE ROLE %1 LOGIN %2").arg(role, attributes));
        m_roles.append(role);
        return role;
    }

    // The stored hash, read by the owner.
    QString storedHash(int dwid)
    {
        Database &owner = open(m_owner);
        return test::storedPasswordHash(owner, dwid);
    }

    std::unique_ptr<Database> m_super;
    std::vector<std::unique_ptr<Database>> m_opened;
    QString m_ownerRole;
    QString m_workstationRole;
    QString m_database;
    QStringList m_roles;
    ConnectionSettings m_owner;
    ConnectionSettings m_workstation;
    QStringList m_report;
    QString m_error;
};

// What a staff member with the workstation's Config.ini could try in psql.
TEST_F(ServerRights, TheWorkstationRoleChangesOrdersButNeitherStaffNorTablesNorDatabases)
{
    ASSERT_TRUE(seed(createOptions())) << m_error.toStdString();
    Database &ws = open(m_workstation);

    const char *refused[] = {
        "SELECT passwd FROM t_staff",
        "SELECT * FROM t_staff",
        "UPDATE t_staff SET access = -1 WHERE dwid = 1",
        "UPDATE t_staff SET passwd = '' WHERE dwid = 3",
        "UPDATE t_staff SET dwid = 99 WHERE dwid = 3",
        "DELETE FROM t_staff WHERE dwid = 3",
        "INSERT INTO t_staff (dwid, name) VALUES (3, 'x')",
        "CREATE TABLE t_mine (a integer)",
        "DROP TABLE t_orders",
        "ALTER TABLE t_orders ADD COLUMN x integer",
        "CREATE DATABASE sd_other",
        "CREATE ROLE sd_other",
        "CREATE FUNCTION public.crypt(text, text) RETURNS text LANGUAGE sql AS 'SELECT $1'",
    };
    for (const char *sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(ws.execute(QString::fromLatin1(sql)), DatabaseError);
    }

    // Everything the client does with orders.
    const int order = test::insertOrder(ws, {{QStringLiteral("baby_name"), QStringLiteral("宝宝")},
                                             {QStringLiteral("folder_dwid"), 34}})
                          .integer(u"dwid");
    EXPECT_EQ(ws.execute(QStringLiteral("UPDATE t_orders SET status = 30 WHERE dwid = ?"), {order}), 1);
    EXPECT_EQ(ws.execute(QStringLiteral("DELETE FROM t_orders WHERE dwid = ?"), {order}), 1);
    EXPECT_FALSE(data::allStaff(ws).isEmpty());
    EXPECT_EQ(data::staffById(ws, 1)->text(u"passwd"), data::staffPasswordMark());

    // The login asks the server; nothing the workstation reads holds a hash.
    EXPECT_TRUE(data::checkStaffPassword(ws, 3, kAdminPassword));
    EXPECT_FALSE(data::checkStaffPassword(ws, 3, QStringLiteral("wrong")));
    EXPECT_FALSE(data::checkStaffPassword(ws, 3, QString()));
    EXPECT_FALSE(data::checkStaffPassword(ws, 4711, QString()));
    EXPECT_FALSE(data::mayWriteStaff(ws));
    EXPECT_TRUE(data::mayWriteStaff(open(m_owner)));
    EXPECT_TRUE(test::isStoredPasswordHash(Engine::PostgreSql, storedHash(3)));
}

// The staff table on a workstation asks for the owner's role and password when it writes,
// and never writes through the workstation's own connection.
TEST_F(ServerRights, TheStaffTableWritesThroughTheOwnerItAsksFor)
{
    ASSERT_TRUE(seed(createOptions())) << m_error.toStdString();
    Database &ws = open(m_workstation);
    test::ScriptedPrompter prompter;
    int first = 0;
    {
        staff::StaffTable table(ws);
        ASSERT_TRUE(table.moveTo(0));
        first = table.cellText(0, staff::TableDwid).toInt();
        ASSERT_TRUE(table.setCell(staff::TableName, QStringLiteral("改名")));
        prompter.inputs.push_back(std::nullopt); // cancelled: nothing written
        EXPECT_FALSE(table.post());
        // A wrong password of the owner: refused with a message, nothing kept.
        prompter.inputs.push_back(m_ownerRole);
        prompter.inputs.push_back(QStringLiteral("wrong"));
        EXPECT_FALSE(table.post());
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_FALSE(prompter.messages.front().text.contains(QStringLiteral("wrong")));
        prompter.messages.clear();
        // The workstation's own role is no owner: refused with a message.
        prompter.inputs.push_back(m_workstationRole);
        prompter.inputs.push_back(kWorkstationPassword);
        EXPECT_FALSE(table.post());
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_TRUE(prompter.messages.front().text.contains(m_workstationRole));
        prompter.inputs.push_back(m_ownerRole);
        prompter.inputs.push_back(kOwnerPassword);
        EXPECT_TRUE(table.post());
        EXPECT_TRUE(prompter.textInputs.back().masked);

        // The owner's connection serves the rest of the table's life: no second question.
        const int admin = table.currentRow();
        ASSERT_TRUE(table.selectColumn(staff::TablePasswd));
        ASSERT_TRUE(table.setCell(staff::TablePasswd, QStringLiteral("neu")));
        EXPECT_TRUE(table.post());
        EXPECT_EQ(table.cellText(admin, staff::TablePasswd), staff::passwordMask());
        EXPECT_EQ(prompter.textInputs.size(), 7);
    }
    EXPECT_EQ(data::staffById(ws, first)->text(u"name"), QStringLiteral("改名"));
    EXPECT_TRUE(data::checkStaffPassword(ws, first, QStringLiteral("neu")));
    EXPECT_TRUE(test::isStoredPasswordHash(Engine::PostgreSql, storedHash(first)));
}

// Hashes the client wrote (argon2, restored from a SQLite backup) still log in; the first
// right login makes them the server's own bcrypt. A hash whose cost would hold the
// server is refused like a wrong password.
TEST_F(ServerRights, HashesFromElsewhereLogInOnceAndAreRehashed)
{
    ASSERT_TRUE(seed(createOptions())) << m_error.toStdString();
    Database &owner = open(m_owner);
    owner.execute(QStringLiteral("UPDATE t_staff SET passwd = ? WHERE dwid = 1"),
                  {QVariant(passwordhash::hash(QStringLiteral("alt")))});
    owner.execute(QStringLiteral("UPDATE t_staff SET passwd = ? WHERE dwid = 3"),
                  {QVariant(QStringLiteral("$2a$31$") + QString(53, QLatin1Char('a')))});
    Database &ws = open(m_workstation);

    EXPECT_FALSE(data::checkStaffPassword(ws, 1, QStringLiteral("falsch")));
    EXPECT_TRUE(storedHash(1).startsWith(QStringLiteral("$argon2")));
    EXPECT_TRUE(data::checkStaffPassword(ws, 1, QStringLiteral("alt")));
    EXPECT_TRUE(test::isStoredPasswordHash(Engine::PostgreSql, storedHash(1))) << storedHash(1).toStdString();
    EXPECT_TRUE(data::checkStaffPassword(ws, 1, QStringLiteral("alt")));

    EXPECT_FALSE(data::checkStaffPassword(ws, 3, kAdminPassword));
    // The salt of a client's hash is public, the hash itself is not.
    owner.execute(QStringLiteral("UPDATE t_staff SET passwd = ? WHERE dwid = 1"),
                  {QVariant(passwordhash::hash(QStringLiteral("alt")))});
    const QString settings = ws.select(QStringLiteral("SELECT sd_staff_login_settings(1) AS s")).front().text(u"s");
    EXPECT_TRUE(storedHash(1).startsWith(settings + QLatin1Char('$')));
    EXPECT_GT(storedHash(1).size(), settings.size() + 40);

    // The login as the dialog makes it.
    LoginLogic login(data::allStaff(ws),
                     [&ws](int dwid, const QString &typed) { return data::checkStaffPassword(ws, dwid, typed); });
    login.typedNumberChanged(QStringLiteral("1"));
    EXPECT_EQ(login.tryLogin(QStringLiteral("alt")), LoginLogic::Outcome::LoggedIn);
}

TEST_F(ServerRights, RolesThatCouldBypassTheRightsAreRefusedAsTheWorkstationRole)
{
    ASSERT_TRUE(seed(createOptions())) << m_error.toStdString();
    Database &owner = open(m_owner);
    const QString member = addRole(QString());
    m_super->execute(QStringLiteral("GRANT %1 TO %2").arg(m_ownerRole, member));
    const struct {
        QString role;
        const char *why;
    } cases[] = {
        {m_ownerRole, "the owner"},
        {member, "a member of the owner"},
        {addRole(QStringLiteral("CREATEDB")), "may create databases"},
        {addRole(QStringLiteral("CREATEROLE")), "may create roles"},
        {addRole(QStringLiteral("SUPERUSER")), "superuser"},
        {QStringLiteral("nobody_such"), "missing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const QString refusal = dbseed::workstationRoleRefusal(owner, c.role);
        EXPECT_FALSE(refusal.isEmpty());
        EXPECT_TRUE(refusal.contains(c.role));
    }
    EXPECT_TRUE(dbseed::workstationRoleRefusal(owner, m_workstationRole).isEmpty());
    // A role name is quoted by the server, never pasted in.
    EXPECT_FALSE(dbseed::workstationRoleRefusal(owner, QStringLiteral("x; DROP TABLE t_orders")).isEmpty());
    EXPECT_THROW(dbseed::grantWorkstation(owner, QStringLiteral("x\"; DROP TABLE t_orders; --")), DatabaseError);
    EXPECT_FALSE(owner.select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).isEmpty());

    // A refused role stops a new database before anything is made.
    dbseed::SeedOptions o = createOptions();
    o.workstationRole = m_ownerRole;
    m_opened.clear();
    m_super->execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_database));
    m_super->execute(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(m_database, m_ownerRole));
    EXPECT_FALSE(seed(o));
    EXPECT_TRUE(m_error.contains(QStringLiteral("所有者"))) << m_error.toStdString();
    EXPECT_TRUE(dbseed::isEmptyDatabase(open(m_owner)));
}

// Config.ini gets the workstation's role, proven to log in; an older database gets the
// server's login check and the role's rights with --grant, its rows untouched.
TEST_F(ServerRights, ConfigIniNamesTheWorkstationRoleAndGrantUpgradesAnOlderDatabase)
{
    QTemporaryDir dir;
    dbseed::SeedOptions o = createOptions();
    o.workstationRole.clear();
    o.configPath = dir.filePath(QStringLiteral("Owner.ini"));
    ASSERT_TRUE(seed(o)) << m_error.toStdString();
    EXPECT_TRUE(m_report.join(QLatin1Char('\n')).contains(QStringLiteral("--workstation-role")));
    EXPECT_THROW(open(m_workstation).select(QStringLiteral("SELECT * FROM t_orders")), DatabaseError);

    // An older database: the login function missing, as before this version, the indexes
    // made since missing and those they replaced in their place.
    open(m_owner).execute(QStringLiteral("DROP FUNCTION sd_staff_login(integer, text, text)"));
    open(m_owner).execute(QStringLiteral("DROP INDEX ix_orders_born, ix_orders_child, ix_orders_folder_sums,"
                                         " ix_orders_status_sums, ix_orders_finish_sums, ix_orders_late_design,"
                                         " ix_orders_late_album"));
    open(m_owner).execute(QStringLiteral("CREATE INDEX ix_orders_birthday ON t_orders (birthday)"));
    open(m_owner).execute(QStringLiteral("CREATE INDEX ix_orders_folder ON t_orders (folder_dwid, dwid)"));
    open(m_owner).execute(QStringLiteral("CREATE INDEX ix_orders_status ON t_orders (status)"));
    open(m_owner).execute(QStringLiteral("CREATE INDEX ix_orders_finish ON t_orders (finish_date)"));
    const auto indexes = [&] {
        QStringList names;
        for (const data::Record &r :
             open(m_owner).select(QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 't_orders'"
                                                 " AND indexname LIKE 'ix\\_%' ORDER BY indexname COLLATE \"C\"")))
            names.append(r.text(u"indexname"));
        return names;
    };
    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    ASSERT_TRUE(indexes().contains(QStringLiteral("ix_orders_birthday")));
    ASSERT_FALSE(indexes().contains(QStringLiteral("ix_orders_late_design")));
    EXPECT_THROW(data::checkStaffPassword(open(m_owner), 3, kAdminPassword), DatabaseError);

    dbseed::SeedOptions grant;
    grant.task = dbseed::Task::Grant;
    grant.target = m_owner;
    grant.workstationRole = m_workstationRole;
    grant.workstationPassword = QStringLiteral("not its password");
    grant.configPath = dir.filePath(QStringLiteral("Config.ini"));
    const QString before = test::storedPasswordHash(open(m_owner), 3);
    // A password that does not log in never reaches the workstation's Config.ini.
    EXPECT_FALSE(seed(grant));
    EXPECT_TRUE(m_error.contains(m_workstationRole)) << m_error.toStdString();
    EXPECT_FALSE(m_error.contains(grant.workstationPassword));
    EXPECT_FALSE(QFileInfo::exists(grant.configPath));
    grant.workstationPassword = kWorkstationPassword;
    ASSERT_TRUE(seed(grant)) << m_error.toStdString();
    const ConnectionSettings written = readConnectionSettings(IniFile(grant.configPath));
    EXPECT_EQ(written.userName, m_workstationRole);
    EXPECT_EQ(written.password, kWorkstationPassword);
    EXPECT_EQ(written.databaseName, m_database);
    Database &ws = open(written);
    EXPECT_TRUE(data::checkStaffPassword(ws, 3, kAdminPassword));
    EXPECT_EQ(test::storedPasswordHash(open(m_owner), 3), before);
    EXPECT_THROW(ws.execute(QStringLiteral("UPDATE t_staff SET access = -1")), DatabaseError);
    QStringList ordersIndexes;
    for (const QString &name : dbseed::indexNames()) {
        if (name.startsWith(QStringLiteral("ix_orders_")))
            ordersIndexes.append(name);
    }
    EXPECT_EQ(indexes(), sorted(ordersIndexes));
}

TEST(ServerRightsOptions, TheWorkstationRoleIsForPostgreSqlAndGrantNeedsIt)
{
    const QProcessEnvironment env;
    const QString dir = QDir::tempPath();
    const auto parse = [&](const QStringList &args) {
        return dbseed::parseArguments(QStringList{QStringLiteral("dbseed")} + args, env, dir);
    };
    EXPECT_FALSE(parse({QStringLiteral("--database"), QStringLiteral("x.db"), QStringLiteral("--workstation-role"),
                        QStringLiteral("ws")})
                     .error.isEmpty());
    EXPECT_FALSE(
        parse({QStringLiteral("--engine"), QStringLiteral("postgresql"), QStringLiteral("--grant")}).error.isEmpty());
    const auto grant = parse({QStringLiteral("--engine"), QStringLiteral("postgresql"), QStringLiteral("--grant"),
                              QStringLiteral("--workstation-role"), QStringLiteral("ws"),
                              QStringLiteral("--write-config"), QStringLiteral("Config.ini")});
    EXPECT_TRUE(grant.error.isEmpty()) << grant.error.toStdString();
    EXPECT_EQ(grant.options.task, dbseed::Task::Grant);
    EXPECT_EQ(grant.options.workstationRole, QStringLiteral("ws"));
    // No password in the environment: asked on the terminal, never on the command line.
    EXPECT_TRUE(grant.workstationPasswordFromTerminal);
    QProcessEnvironment withPassword;
    withPassword.insert(QLatin1String(dbseed::kWorkstationPasswordEnv), QStringLiteral("pw"));
    const auto fromEnv =
        dbseed::parseArguments({QStringLiteral("dbseed"), QStringLiteral("--engine"), QStringLiteral("postgresql"),
                                QStringLiteral("--workstation-role"), QStringLiteral("ws"),
                                QStringLiteral("--write-config"), QStringLiteral("Config.ini")},
                               withPassword, dir);
    EXPECT_FALSE(fromEnv.workstationPasswordFromTerminal);
    EXPECT_EQ(fromEnv.options.workstationPassword, QStringLiteral("pw"));
    EXPECT_FALSE(parse({QStringLiteral("--engine"), QStringLiteral("postgresql"), QStringLiteral("--grant"),
                        QStringLiteral("--workstation-role"), QStringLiteral("ws"), QStringLiteral("--force")})
                     .error.isEmpty());
}

} // namespace
} // namespace sd
