#include "dbseed/serverrights.h"

#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/record.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/staffaccess.h"

namespace sd::dbseed {

using namespace sd::data;

namespace {

// The staff columns anyone connected may read: all but the hash.
QStringList readableStaffColumns()
{
    QStringList out;
    for (const Column &c : staffTable().columns) {
        if (c.name != QLatin1String("passwd"))
            out.append(c.name);
    }
    return out;
}

QString quotedIdentifier(Database &db, const QString &name)
{
    return db.select(QStringLiteral("SELECT quote_ident(?) AS q"), {name}).front().text(u"q");
}

} // namespace

QStringList serverRightsStatements()
{
    return {
        QStringLiteral("CREATE EXTENSION IF NOT EXISTS pgcrypto"),
        // PostgreSQL 15 no longer lets everyone create objects in public; older servers do,
        // and a function of the workstations' role there could stand in for ours.
        QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"),
        QStringLiteral("CREATE OR REPLACE FUNCTION sd_staff_password_mark(p_dwid integer) RETURNS text\n"
                       "LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $fn$\n"
                       "BEGIN\n"
                       "  RETURN (SELECT CASE WHEN COALESCE(passwd, '') = '' THEN '' ELSE '%1' END\n"
                       "          FROM t_staff WHERE dwid = p_dwid);\n"
                       "END\n"
                       "$fn$")
            .arg(staffPasswordMark()),
        QStringLiteral("CREATE OR REPLACE FUNCTION sd_staff_hash(p_password text) RETURNS text\n"
                       "LANGUAGE sql VOLATILE SET search_path = pg_catalog, public AS $fn$\n"
                       "  SELECT CASE WHEN COALESCE(p_password, '') = '' THEN ''\n"
                       "              ELSE crypt(p_password, gen_salt('bf', %1)) END\n"
                       "$fn$")
            .arg(kBcryptCost),
        // The salt and parameters of a hash the client wrote (argon2, from a restored
        // backup), so that the client can compute the hash of what was typed; the hash
        // itself stays on the server.
        QStringLiteral("CREATE OR REPLACE FUNCTION sd_staff_login_settings(p_dwid integer) RETURNS text\n"
                       "LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public AS $fn$\n"
                       "DECLARE stored text;\n"
                       "BEGIN\n"
                       "  SELECT passwd INTO stored FROM t_staff WHERE dwid = p_dwid;\n"
                       "  IF stored IS NULL OR stored NOT LIKE '$argon2%' THEN RETURN NULL; END IF;\n"
                       "  RETURN '$' || split_part(stored, '$', 2) || '$' || split_part(stored, '$', 3) || '$'\n"
                       "      || split_part(stored, '$', 4) || '$' || split_part(stored, '$', 5);\n"
                       "END\n"
                       "$fn$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION sd_staff_login(p_dwid integer, p_password text, p_computed text)\n"
                       "RETURNS boolean\n"
                       "LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public AS $fn$\n"
                       "DECLARE stored text; ok boolean := false; rehash boolean := false;\n"
                       "BEGIN\n"
                       "  SELECT COALESCE(passwd, '') INTO stored FROM t_staff WHERE dwid = p_dwid;\n"
                       "  IF NOT FOUND THEN RETURN false; END IF;\n"
                       "  IF stored = '' THEN RETURN COALESCE(p_password, '') = ''; END IF;\n"
                       // A cost written into the row decides how long the check takes: bounded.
                       "  IF stored ~ '^\\$2[abxy]\\$(0[4-9]|1[0-%2])\\$.{53}$' THEN\n"
                       "    ok := crypt(COALESCE(p_password, ''), stored) = stored;\n"
                       "    rehash := substr(stored, 5, 2)::integer < %1;\n"
                       "  ELSIF stored LIKE '$argon2%' THEN\n"
                       "    ok := p_computed IS NOT NULL AND p_computed = stored;\n"
                       "    rehash := true;\n"
                       "  END IF;\n"
                       "  IF ok AND rehash THEN\n"
                       "    UPDATE t_staff SET passwd = sd_staff_hash(p_password) WHERE dwid = p_dwid;\n"
                       "  END IF;\n"
                       "  RETURN ok;\n"
                       "END\n"
                       "$fn$")
            .arg(kBcryptCost)
            .arg(kMaxBcryptCost - 10),
        QStringLiteral("REVOKE ALL ON FUNCTION sd_staff_login_settings(integer), sd_staff_login(integer, text, text),"
                       " sd_staff_password_mark(integer) FROM PUBLIC"),
    };
}

void createServerRights(Database &db)
{
    for (const QString &sql : serverRightsStatements())
        db.execute(sql);
}

QString workstationRoleRefusal(Database &db, const QString &role)
{
    const RecordList rows = db.select(
        QStringLiteral("SELECT r.rolsuper AS super, r.rolcreatedb AS createdb, r.rolcreaterole AS createrole,"
                       " pg_has_role(r.oid, d.datdba, 'USAGE') AS owner"
                       " FROM pg_roles r, pg_database d WHERE r.rolname = ? AND d.datname = current_database()"),
        {role});
    if (rows.isEmpty()) {
        return QStringLiteral("角色 %1 不存在。请先在服务器上创建它: sudo -u postgres createuser --pwprompt %1")
            .arg(role);
    }
    const Record &r = rows.front();
    if (r.value(u"owner").toBool()) {
        return QStringLiteral("角色 %1 是数据库的所有者 (或能以所有者的身份工作), 不能作为工作站的角色: "
                              "工作站的角色只能有行权限。请另建一个角色: sudo -u postgres createuser --pwprompt <名字>")
            .arg(role);
    }
    if (r.value(u"super").toBool() || r.value(u"createdb").toBool() || r.value(u"createrole").toBool()) {
        return QStringLiteral("角色 %1 能创建数据库或角色 (或是超级用户), 不能作为工作站的角色。请去掉这些权限: "
                              "sudo -u postgres psql -c 'ALTER ROLE %1 NOSUPERUSER NOCREATEDB NOCREATEROLE'")
            .arg(role);
    }
    return {};
}

void grantWorkstation(Database &db, const QString &role)
{
    const QString who = quotedIdentifier(db, role);
    const QString database =
        db.select(QStringLiteral("SELECT quote_ident(current_database()) AS q")).front().text(u"q");
    db.execute(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(database, who));
    db.execute(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(who));
    for (const Table *table : allTables()) {
        // Whatever was granted before goes first, so that a grant made by hand does not stay.
        db.execute(QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(table->name, who));
        if (table->name == staffTable().name)
            continue;
        db.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2").arg(table->name, who));
    }
    db.execute(QStringLiteral("GRANT SELECT (%1) ON t_staff TO %2")
                   .arg(readableStaffColumns().join(QStringLiteral(", ")), who));
    db.execute(QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1").arg(who));
    db.execute(
        QStringLiteral("GRANT EXECUTE ON FUNCTION sd_staff_login_settings(integer),"
                       " sd_staff_login(integer, text, text), sd_staff_hash(text), sd_staff_password_mark(integer)"
                       " TO %1")
            .arg(who));
}

QString ownerRoleWarning(Database &db)
{
    const RecordList rows = db.select(
        QStringLiteral("SELECT current_user AS role, r.rolsuper OR pg_has_role(r.oid, d.datdba, 'USAGE') AS owner"
                       " FROM pg_roles r, pg_database d WHERE r.rolname = current_user"
                       " AND d.datname = current_database()"));
    if (rows.isEmpty() || !rows.front().value(u"owner").toBool())
        return {};
    return QStringLiteral("注意: Config.ini 里的角色 %1 拥有数据库, 用这台电脑的人都能绕过 studiodesk 的权限。"
                          "工作站应该用只有行权限的角色: 加 --workstation-role <角色>。")
        .arg(rows.front().text(u"role"));
}

} // namespace sd::dbseed
